#pragma once
// The text-message composer. Nothing can send text messages here:
// canSendText answers no unless a test turns it on, and then "发送"
// records the message (sentMessages) instead of sending it.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"

namespace ui {

class MessageComposeViewController;

enum class MessageComposeResult { Cancelled, Sent, Failed };

class MessageComposeDelegate {
  public:
    virtual ~MessageComposeDelegate() = default;
    virtual void messageComposeViewControllerDidFinish(MessageComposeViewController& composer,
                                                       MessageComposeResult result) {}
};

class MessageComposeViewController : public NavigationController {
  public:
    MessageComposeViewController();

    static bool canSendText();
    static void setCanSendText(bool on);
    static std::vector<std::string>& sentMessages();

    const std::string& body() const { return body_; }
    void setBody(const std::string& body) { body_ = body; }
    void setRecipients(std::vector<std::string> to) { recipients_ = std::move(to); }
    void setMessageComposeDelegate(std::weak_ptr<MessageComposeDelegate> d) {
        delegate_ = std::move(d);
    }
    void cancel();
    void send();

  private:
    void finish(MessageComposeResult result);

    std::string body_;
    std::vector<std::string> recipients_;
    std::weak_ptr<MessageComposeDelegate> delegate_;
};

}  // namespace ui
