#pragma once
// Usage events, kept locally (nothing is sent anywhere): sessions and named
// events with their parameters, in order. Main thread only.

#include <map>
#include <string>
#include <vector>

namespace ui {

struct AnalyticsEvent {
    std::string name;
    std::map<std::string, std::string> parameters;
    double time = 0;  // main run loop clock
    bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsClient {
  public:
    static AnalyticsClient& shared();

    void startSession(const std::string& appKey);
    void endSession();
    bool isSessionActive() const { return active_; }
    void logEvent(const std::string& name,
                  const std::map<std::string, std::string>& parameters = {});
    // An error with its name, message and the failure's description (an
    // exception's what()), kept as an event named "error" and logged.
    void logError(const std::string& errorName, const std::string& message,
                  const std::string& reason);
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    // Forgets everything, for tests.
    void reset();

  private:
    bool active_ = false;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace ui
