#pragma once
// The mail composer: a navigation controller showing the recipients, the
// subject and the body. Nothing can send mail here, so canSendMail answers
// no and screens show their own message instead; tests may turn it on,
// and then "发送" records the message (sentMessages) instead of sending it.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"

namespace ui {

class MailComposeViewController;

enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

class MailComposeDelegate {
  public:
    virtual ~MailComposeDelegate() = default;
    virtual void mailComposeControllerDidFinish(MailComposeViewController& composer,
                                                MailComposeResult result,
                                                const std::string& error) {}
};

struct MailMessage {
    std::string subject;
    std::vector<std::string> to;
    std::string body;
    bool html = false;
};

class MailComposeViewController : public NavigationController {
  public:
    MailComposeViewController();

    static bool canSendMail();
    static void setCanSendMail(bool on);
    static std::vector<MailMessage>& sentMessages();

    void setSubject(const std::string& subject) { message_.subject = subject; }
    void setToRecipients(std::vector<std::string> to) { message_.to = std::move(to); }
    void setMessageBody(const std::string& body, bool isHTML) {
        message_.body = body;
        message_.html = isHTML;
    }
    const MailMessage& message() const { return message_; }
    void setMailComposeDelegate(std::weak_ptr<MailComposeDelegate> d) { delegate_ = std::move(d); }

    // What the bar's buttons do.
    void cancel();
    void send();

  private:
    void finish(MailComposeResult result, const std::string& error);

    MailMessage message_;
    std::weak_ptr<MailComposeDelegate> delegate_;
};

}  // namespace ui
