/*
 * Builds a compose sheet that shows body_ and calls back into this controller; send records the
 * body in a static list only while the process-wide flag is on, and reports Failed otherwise.
 */
#include "platform/ui/MessageComposeViewController.h"

#include "platform/ui/ComposeSheet.h"

namespace ui {

namespace {
bool& messageCanSendFlag() {
    static bool on = false;
    return on;
}
}  // namespace

MessageComposeViewController::MessageComposeViewController() {
    setViewControllers({std::make_shared<ComposeSheet>(
        "新信息", [this] { cancel(); }, [this] { send(); }, [this] { return body_; })});
}

bool MessageComposeViewController::canSendText() {
    return messageCanSendFlag();
}

void MessageComposeViewController::setCanSendText(bool on) {
    messageCanSendFlag() = on;
}

std::vector<std::string>& MessageComposeViewController::sentMessages() {
    static std::vector<std::string> sent;
    return sent;
}

void MessageComposeViewController::cancel() {
    finish(MessageComposeResult::Cancelled);
}

void MessageComposeViewController::send() {
    if (!canSendText()) {
        finish(MessageComposeResult::Failed);
        return;
    }
    sentMessages().push_back(body_);
    finish(MessageComposeResult::Sent);
}

void MessageComposeViewController::finish(MessageComposeResult result) {
    // Keeps the controller alive while the delegate runs, since the delegate may drop its own
    // reference.
    auto keep = shared_from_this();
    if (auto d = delegate_.lock()) d->messageComposeViewControllerDidFinish(*this, result);
}

}  // namespace ui
