/*
 * Checks the mail and text composers and the image picker against one recorder of delegate
 * callbacks. Sending is refused unless a test switches it on through a class-level setting, and
 * successful sends are only kept in a class-level list. The picker takes its file from a chooser
 * function the test installs. Each test resets the class-level settings it changes, since they
 * outlive the controllers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "UiFixture.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/MessageComposeViewController.h"
#include "tests/support/TestSupport.h"

using namespace ui;

namespace {

// Keeps every result in arrival order, so one vector can check a sequence of finishes.
struct Results : MailComposeDelegate, MessageComposeDelegate, ImagePickerDelegate {
    std::vector<MailComposeResult> mail;
    std::vector<MessageComposeResult> text;
    graphics::ImagePtr picked;
    int cancelled = 0;
    void mailComposeControllerDidFinish(MailComposeViewController&, MailComposeResult r,
                                        const std::string&) override {
        mail.push_back(r);
    }
    void messageComposeViewControllerDidFinish(MessageComposeViewController&,
                                               MessageComposeResult r) override {
        text.push_back(r);
    }
    void imagePickerDidFinishPickingImage(ImagePickerController&, graphics::ImagePtr i) override {
        picked = i;
    }
    void imagePickerDidCancel(ImagePickerController&) override { ++cancelled; }
};

using ComposerTest = UiTest;

}  // namespace

TEST_F(ComposerTest, ComposersCannotSendUnlessATestAllowsItAndThenOnlyRecord) {
    // The sent lists belong to the classes, so they are emptied first and count only this test's
    // sends.
    MailComposeViewController::sentMessages().clear();
    MessageComposeViewController::sentMessages().clear();
    auto results = std::make_shared<Results>();
    auto mail = std::make_shared<MailComposeViewController>();
    mail->setMailComposeDelegate(results);
    mail->setSubject("岚舟快报");
    mail->setToRecipients({"reader@example.com"});
    mail->setMessageBody("<b>正文</b>", true);
    mail->navigationBar().setTag(1999);
    EXPECT_FALSE(MailComposeViewController::canSendMail());
    // With sending off, send reports Failed and cancel then reports Cancelled; only the send after
    // setCanSendMail(true) reports Sent and is recorded.
    mail->send();
    mail->cancel();
    MailComposeViewController::setCanSendMail(true);
    mail->send();
    // Switched back so later tests start with sending refused.
    MailComposeViewController::setCanSendMail(false);
    EXPECT_EQ(results->mail, (std::vector<MailComposeResult>{MailComposeResult::Failed,
                                                             MailComposeResult::Cancelled,
                                                             MailComposeResult::Sent}));
    ASSERT_EQ(MailComposeViewController::sentMessages().size(), 1u);
    EXPECT_EQ(MailComposeViewController::sentMessages()[0].subject, "岚舟快报");
    // True because setMessageBody was given true above.
    EXPECT_TRUE(MailComposeViewController::sentMessages()[0].html);

    auto sms = std::make_shared<MessageComposeViewController>();
    sms->setMessageComposeDelegate(results);
    EXPECT_FALSE(MessageComposeViewController::canSendText());
    sms->send();
    EXPECT_EQ(results->text, (std::vector<MessageComposeResult>{MessageComposeResult::Failed}));
    EXPECT_TRUE(MessageComposeViewController::sentMessages().empty());
}

TEST_F(ComposerTest, ImagePickerHandsOverTheChosenFile) {
    testsupport::TempDir dir;
    graphics::Painter p({30, 20});
    p.setFillColor(Color::red());
    p.fillRect({0, 0, 30, 20});
    const std::string png = dir.str() + "/avatar.png";
    // A 30 by 20 PNG next to a text file, so the picker can be given both an image and a
    // non-image.
    ASSERT_TRUE(p.makeImage()->writePng(png));
    testsupport::writeFile(dir.path() / "notes.txt", "not an image");

    auto results = std::make_shared<Results>();
    auto picker = std::make_shared<ImagePickerController>();
    picker->setDelegate(results);
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
    // A non-image is refused and no image reaches the delegate.
    EXPECT_FALSE(picker->pickFile(dir.str() + "/notes.txt"));
    EXPECT_EQ(results->picked, nullptr);
    ImagePickerController::setFileChooser([png] { return std::optional<std::string>(png); });
    picker->choose();
    // Cleared at once so no later picker uses this chooser.
    ImagePickerController::setFileChooser({});
    ASSERT_NE(results->picked, nullptr);
    EXPECT_EQ(results->picked->size(), (Size{30, 20}));
    picker->cancel();
    EXPECT_EQ(results->cancelled, 1);
}
