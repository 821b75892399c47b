#pragma once
// One shared object for the mail and text-message composers, the
// clipboard and opening web sites.

#include <memory>
#include <string>

#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/MessageComposeViewController.h"

class MMSCommonOperationKit : public ui::MailComposeDelegate,
                              public ui::MessageComposeDelegate,
                              public std::enable_shared_from_this<MMSCommonOperationKit> {
  public:
    static std::shared_ptr<MMSCommonOperationKit> sharedCommonOperationKit();

    // Without mail on the device: an alert asking to set up a mail account.
    void displayEmailComposerSheet(const std::string& body, const std::string& subject,
                                   const std::string& to, bool isHtml,
                                   ui::ViewController& presenter);
    void mailComposeControllerDidFinish(ui::MailComposeViewController& composer,
                                        ui::MailComposeResult result,
                                        const std::string& error) override;
    void copyToClipboardWithText(const std::string& text);
    // "http://", "https://" and "ftp://" addresses as they are, any other
    // with "http://" in front; the opener refuses all but http and https.
    void openWebsite(const std::string& address);
    void shareToSNSWithText(const std::string&) {}
    void displaySMSComposerSheet(const std::string& body, ui::ViewController& presenter);
    void messageComposeViewControllerDidFinish(ui::MessageComposeViewController& composer,
                                               ui::MessageComposeResult result) override;

  private:
    MMSCommonOperationKit() = default;
};
