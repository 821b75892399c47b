#include "platform/ui/AnalyticsClient.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace ui {

AnalyticsClient& AnalyticsClient::shared() {
    static AnalyticsClient* client = new AnalyticsClient;
    return *client;
}

void AnalyticsClient::startSession(const std::string&) {
    // The application key identifies the app to a service that is not
    // there; it is not kept, so it never reaches a log.
    active_ = true;
    logEvent("session start");
}

void AnalyticsClient::endSession() {
    if (!active_) return;
    logEvent("session end");
    active_ = false;
}

void AnalyticsClient::logEvent(const std::string& name,
                               const std::map<std::string, std::string>& parameters) {
    events_.push_back({name, parameters, foundation::RunLoop::main().now()});
}

void AnalyticsClient::logError(const std::string& errorName, const std::string& message,
                               const std::string& reason) {
    logEvent("error", {{"name", errorName}, {"message", message}, {"reason", reason}});
    foundation::logError("analytics: %s: %s (%s)", errorName.c_str(), message.c_str(), reason.c_str());
}

void AnalyticsClient::reset() {
    active_ = false;
    events_.clear();
}

}  // namespace ui
