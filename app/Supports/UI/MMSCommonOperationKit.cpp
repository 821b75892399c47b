/*
 * Hands out one shared kit that shows the mail and message composers and acts as their delegate,
 * so each finish callback dismisses the composer it presented. The composers get the kit through
 * shared_from_this, which needs the kit to be owned by a shared_ptr, as the static one is. The
 * clipboard and web methods pass straight to the platform's pasteboard and URL opener.
 */
#include "app/Supports/UI/MMSCommonOperationKit.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/UrlOpener.h"

std::shared_ptr<MMSCommonOperationKit> MMSCommonOperationKit::sharedCommonOperationKit() {
    // A function-local static: built once, on the first call, and kept for the life of the
    // process.
    static std::shared_ptr<MMSCommonOperationKit> kit(new MMSCommonOperationKit);
    return kit;
}

void MMSCommonOperationKit::displayEmailComposerSheet(const std::string& body,
                                                      const std::string& subject,
                                                      const std::string& to, bool isHtml,
                                                      ui::ViewController& presenter) {
    if (!ui::MailComposeViewController::canSendMail()) {
        auto alert = std::make_shared<ui::AlertView>("岚舟快报", "请先到设置里面,关联邮件帐号.",
                                                     std::weak_ptr<ui::AlertViewDelegate>{}, "好");
        alert->show();
        return;
    }
    auto composer = std::make_shared<ui::MailComposeViewController>();
    composer->setMailComposeDelegate(shared_from_this());
    // An empty subject or recipient is left unset rather than set to an empty value.
    if (!subject.empty()) composer->setSubject(subject);
    if (!to.empty()) composer->setToRecipients({to});
    composer->setMessageBody(body, isHtml);
    composer->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    composer->navigationBar().setTag(1999);
    presenter.presentViewController(composer, true);
}

void MMSCommonOperationKit::mailComposeControllerDidFinish(ui::MailComposeViewController& composer,
                                                           ui::MailComposeResult,
                                                           const std::string&) {
    // Whatever the result or error, the composer is dismissed.
    composer.dismissViewController(true);
}

void MMSCommonOperationKit::copyToClipboardWithText(const std::string& text) {
    ui::Pasteboard::generalPasteboard().setString(text);
}

void MMSCommonOperationKit::openWebsite(const std::string& address) {
    if (address.empty()) return;
    // rfind with a start of 0 can only match at position 0, so each test is a prefix check; a
    // scheme found later in the address does not count.
    const bool hasScheme = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0 ||
                           address.rfind("ftp://", 0) == 0;
    ui::UrlOpener::shared()->openURL(hasScheme ? address : "http://" + address);
}

void MMSCommonOperationKit::displaySMSComposerSheet(const std::string& body,
                                                    ui::ViewController& presenter) {
    // The composer class exists here; a device that cannot send text does nothing.
    if (!ui::MessageComposeViewController::canSendText()) return;
    auto composer = std::make_shared<ui::MessageComposeViewController>();
    composer->setMessageComposeDelegate(shared_from_this());
    composer->setBody(body);
    presenter.presentViewController(composer, true);
}

void MMSCommonOperationKit::messageComposeViewControllerDidFinish(
    ui::MessageComposeViewController& composer, ui::MessageComposeResult) {
    composer.dismissViewController(true);
}
