/*
 * Builds a compose sheet whose cancel and send callbacks call back into this controller and whose
 * text is built from message_ when shown. Sending succeeds only while a process-wide flag is on,
 * and then appends the message to a static list instead of delivering it.
 */
#include "platform/ui/MailComposeViewController.h"

#include "platform/ui/ComposeSheet.h"

namespace ui {

namespace {
bool& mailCanSendFlag() {
    static bool on = false;
    return on;
}
}  // namespace

MailComposeViewController::MailComposeViewController() {
    auto sheet = std::make_shared<ComposeSheet>(
        "新邮件", [this] { cancel(); }, [this] { send(); },
        [this] {
            std::string to;
            // Recipients are joined with commas: "a" and "b" give "a, b".
            for (const auto& r : message_.to) to += (to.empty() ? "" : ", ") + r;
            return "收件人：" + to + "\n主题：" + message_.subject + "\n\n" + message_.body;
        });
    setViewControllers({sheet});
}

bool MailComposeViewController::canSendMail() {
    return mailCanSendFlag();
}

void MailComposeViewController::setCanSendMail(bool on) {
    mailCanSendFlag() = on;
}

std::vector<MailMessage>& MailComposeViewController::sentMessages() {
    static std::vector<MailMessage> sent;
    return sent;
}

void MailComposeViewController::cancel() {
    finish(MailComposeResult::Cancelled, {});
}

void MailComposeViewController::send() {
    if (!canSendMail()) {
        finish(MailComposeResult::Failed, "mail cannot be sent on this system");
        return;
    }
    sentMessages().push_back(message_);
    finish(MailComposeResult::Sent, {});
}

void MailComposeViewController::finish(MailComposeResult result, const std::string& error) {
    // A strong reference keeps the controller alive through the delegate call, which may drop the
    // last outside reference.
    auto keep = shared_from_this();
    if (auto d = delegate_.lock()) d->mailComposeControllerDidFinish(*this, result, error);
}

}  // namespace ui
