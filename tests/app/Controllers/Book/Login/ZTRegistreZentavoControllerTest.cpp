// The registration screen: the three field checks decide the button, the
// picture reaches the service as the file part "picture" with a correct
// "securitykey", and the replies end in success or the failure alert.

#include <gtest/gtest.h>

#include "app/Controllers/Book/Login/ZTRegistreZentavoController.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/Supports/NSStringHelper.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/PictureBrowserView.h"
#include "platform/ui/ViewTree.h"
#include "tests/app/Controllers/Book/Login/LoginFixture.h"

namespace {

using loginfixture::LoginTest;
using Screen = ZTRegistreZentavoController;

// Each test starts with the registration screen presented and wired to the presenter.
class Registration : public LoginTest {
  protected:
    void SetUp() override {
        screen = std::make_shared<Screen>();
        screen->setLoginDelegate(presenter);
        present(screen);
    }
    // Sets each field and sends EditingChanged, as typing would, so the screen checks its fields
    // again.
    void fill(const std::string& nickname, const std::string& email, const std::string& password) {
        for (auto [field, text] : {std::pair{screen->nicknameTextField(), nickname},
                                   std::pair{screen->emailTextField(), email},
                                   std::pair{screen->passwordTextField(), password}}) {
            field->setText(text);
            field->sendActionsForControlEvents(ui::EditingChanged);
        }
    }
    bool buttonEnabled() const { return screen->registerButtonItem()->isEnabled(); }
    // A picture file of the given size in a folder of the user's pictures
    // folder, chosen as a user would: the picture button, "从本地图库载入",
    // "选择图片", the folder, the picture.
    void choosePicture(ui::Size size, const std::string& screenshotName = {}) {
        // The pictures folder gets a subfolder holding one picture, a loose picture and a text
        // file, so the browser's filtering and folder navigation can be checked.
        const std::string pictures = sandbox.home() + "/我的图片";
        ASSERT_TRUE(foundation::files::createDirectories(pictures + "/头像"));
        graphics::Painter painter(size);
        painter.setFillColor(graphics::Color::fromRGB255(200, 80, 40));
        painter.fillRect({0, 0, size.width, size.height});
        ASSERT_TRUE(painter.makeImage()->writePng(pictures + "/头像/chosen.png"));
        ASSERT_TRUE(painter.makeImage()->writePng(pictures + "/风景.png"));
        testsupport::writeFile(pictures + "/说明.txt", "not a picture");
        // While this scope lasts, the picker starts in the folder named by XDG_PICTURES_DIR.
        // currentFolder is checked against it below.
        testsupport::EnvironmentScope picturesDir("XDG_PICTURES_DIR", pictures);

        tapView(*screen->chooseAvatarButton());
        auto sheets = ui::ActionSheet::visibleSheets();
        ASSERT_EQ(sheets.size(), 1u);
        // Only one button is offered, so the library choice is index 0.
        ASSERT_EQ(sheets[0]->numberOfButtons(), 1);  // no camera here
        EXPECT_EQ(sheets[0]->buttonTitleAtIndex(0), "从本地图库载入");
        tapView(*sheets[0]->buttonAtIndex(0));
        auto popover = screen->imagePopoverController();
        ASSERT_TRUE(popover && popover->isPopoverVisible());
        EXPECT_EQ(popover->arrowDirection(), ui::PopoverArrowUp);
        auto picker =
            std::dynamic_pointer_cast<ui::ImagePickerController>(popover->contentViewController());
        ASSERT_TRUE(picker && picker->allowsEditing());
        ui::View* choose = ui::ViewTree::findByText(*picker->view(), "选择图片");
        ASSERT_TRUE(choose);
        tapView(*choose);
        auto browser = picker->browser();
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->currentFolder(), pictures);
        // The folder first, then the pictures; other files are not offered.
        auto names = [&] {
            std::vector<std::string> out;
            for (const auto& entry : browser->entries()) out.push_back(entry.name);
            return out;
        };
        EXPECT_EQ(names(), (std::vector<std::string>{"头像", "风景.png"}));
        EXPECT_FALSE(browser->backButton()->isEnabled());
        auto row = [&](int index) {
            auto cell =
                browser->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0));
            EXPECT_TRUE(cell) << index;
            return cell;
        };
        // Row 1 is the loose picture, shown with a thumbnail. Row 0 is the folder.
        ASSERT_TRUE(row(1) && row(1)->imageView()->image());  // a thumbnail
        tapView(*row(0));
        EXPECT_EQ(browser->currentFolder(), pictures + "/头像");
        EXPECT_EQ(names(), std::vector<std::string>{"chosen.png"});
        ASSERT_TRUE(browser->backButton()->isEnabled());
        tapView(*browser->backButton());
        EXPECT_EQ(browser->currentFolder(), pictures);
        if (!screenshotName.empty()) screenshot(screenshotName);
        // Back in the top folder, row 0 is the subfolder again. The first tap opens it and the
        // second picks chosen.png, its only entry.
        tapView(*row(0));
        tapView(*row(0));
        advance(0.5);
        // Choosing closes the popover. The screen keeps the image at the width it was chosen with.
        EXPECT_FALSE(screen->imagePopoverController());
        ASSERT_TRUE(screen->avatarImage());
        EXPECT_EQ(screen->avatarImage()->pixelWidth(), static_cast<int>(size.width));
    }

    std::shared_ptr<Screen> screen;
};

// An address is found anywhere in the text, as the third case shows. A one-letter last part, no
// dot after the @, an empty part before the @, or empty text all fail.
TEST(RegistrationChecks, EmailMatchesAnywhereInTheText) {
    struct Case {
        const char* text;
        bool ok;
    };
    for (const Case& c :
         {Case{"a@b.cd", true}, Case{"a@b", false}, Case{"写信给 x.y+z@mail.example.com 吧", true},
          Case{"a@b.c", false}, Case{"@b.cd", false}, Case{"", false}}) {
        EXPECT_EQ(Screen::isEmailOk(c.text), c.ok) << c.text;
    }
}

TEST_F(Registration, TheButtonFollowsTheThreeChecks) {
    const std::string twenty(20, 'p');
    // The lengths below count these UTF-16 units, not bytes or characters.
    const std::string wide = "\xF0\xA0\x80\x80";  // one character, two UTF-16 units
    struct Case {
        std::string nickname, email, password;
        bool enabled;
    };
    // The nickname needs at least four units: "abc" and the three-character name fail, while two
    // wide characters, four units, pass. The password needs six to twenty units: 5 fails, 20
    // passes, 21 fails, 6 passes, and eleven wide characters, 22 units, fail.
    const Case cases[] = {
        {"abc", "a@b.cd", "123456", false},
        {"abcd", "a@b.cd", "123456", true},
        {"读书人", "a@b.cd", "123456", false},
        {wide + wide, "a@b.cd", "123456", true},  // four units
        {"abcd", "a@b", "123456", false},
        {"abcd", "a@b.cd", "12345", false},
        {"abcd", "a@b.cd", twenty, true},
        {"abcd", "a@b.cd", twenty + "p", false},
        {"abcd", "a@b.cd", wide + wide + wide, true},  // six units
        {"abcd", "a@b.cd",
         [&] {
             std::string s;
             for (int i = 0; i < 11; ++i) s += wide;
             return s;
         }(),
         false},
    };
    EXPECT_FALSE(buttonEnabled());
    for (const Case& c : cases) {
        fill(c.nickname, c.email, c.password);
        EXPECT_EQ(buttonEnabled(), c.enabled) << c.nickname << " " << c.email << " " << c.password;
    }
    // Clearing a field disables it; the return key walks down the fields.
    fill("abcd", "a@b.cd", "123456");
    screen->emailTextField()->clearText();
    EXPECT_FALSE(buttonEnabled());
    screen->nicknameTextField()->becomeFirstResponder();
    // Return in the nickname field moves focus to the e-mail field.
    type("\n");
    EXPECT_TRUE(screen->emailTextField()->isFirstResponder());
}

TEST_F(Registration, ThePictureArrivesAsAFilePartWithTheRightKey) {
    // A 300 by 200 picture is chosen. The upload below arrives at 120 by 120.
    choosePicture({300, 200}, "register_picture_chooser");
    tapView(*screen->nicknameTextField());
    type("新读者abc\n");
    type("new.reader@example.com\n");
    type("secret-pass");
    screenshot("register_form_sheet");
    ASSERT_TRUE(buttonEnabled());
    type("\n");  // the return key in the password field registers
    ASSERT_TRUE(screen->hud());
    EXPECT_EQ(screen->hud()->labelText(), "注册中...");
    EXPECT_TRUE(screen->hud()->isUserInteractionEnabled());
    ASSERT_TRUE(settle());

    auto sent = service().requests("/i/user/register.json");
    ASSERT_EQ(sent.size(), 1u);
    const auto& request = sent[0];
    EXPECT_TRUE(request.multipart);
    const service::FilePart* picture = request.file("picture");
    ASSERT_TRUE(picture);
    auto image = graphics::Image::decode(picture->content);
    ASSERT_TRUE(image);
    // The sent picture is 120 by 120 whatever size was chosen, and it travels as a file part, not
    // as an avatar field.
    EXPECT_EQ(image->pixelWidth(), 120);
    EXPECT_EQ(image->pixelHeight(), 120);
    EXPECT_FALSE(request.field("avatar"));
    EXPECT_EQ(request.field("nickname"), "新读者abc");
    EXPECT_EQ(request.field("email"), "new.reader@example.com");
    auto field = [&](const char* name) { return request.field(name).value_or(""); };
    // securitykey must equal the MD5 of udid, key, time, devicetype and version, joined in that
    // order and followed by the constant the fixture put in the environment.
    EXPECT_EQ(field("securitykey"),
              NSStringHelper::md5(field("udid") + field("key") + field("time") +
                                  field("devicetype") + field("version") + kSecurityConstant));
    // No capture image is left in Documents after the upload.
    EXPECT_FALSE(foundation::files::fileExists(documents() + "/postViewCaptureImage.jpg"));

    ASSERT_TRUE(screen->hud());
    EXPECT_EQ(screen->hud()->labelText(), "注册成功");
    // The delegate has been told by 1.1 s after the reply was handled.
    advance(1.1);
    ASSERT_EQ(presenter->calls, std::vector<std::string>{"didRegister"});
    auto own = ZTAccountManager::sharedManager().getZentavoSnsAccount();
    ASSERT_TRUE(own);
    EXPECT_EQ(presenter->user, own);
    EXPECT_EQ(own->username(), "新读者abc");
    EXPECT_EQ(own->email(), "new.reader@example.com");
    ASSERT_TRUE(own->avatar());
    EXPECT_NE(own->avatar()->find("/images/upload/"), std::string::npos);
    // The password never reaches the account file.
    EXPECT_EQ(accountFileText().find("secret-pass"), std::string::npos);
    advance(1);
    EXPECT_FALSE(isPresenting());
}

TEST_F(Registration, RepliesThatFail) {
    struct Case {
        const char* what;
        std::optional<std::string> body;
        int status;
        const char* message;
    };
    // With no body or status, the default reply refuses this already used e-mail. An error text
    // becomes the message even with a failing status. Non-JSON text, an array, or a failing status
    // with no text give the generic network message.
    const Case cases[] = {
        {"the service refuses", std::nullopt, 0, "该邮箱已被注册"},
        {"an error text with a failing status", R"({"error":"请求太频繁"})", 403, "请求太频繁"},
        {"not JSON", "<html>oops</html>", 0, "网络失败，请重试"},
        {"a JSON array", "[]", 0, "网络失败，请重试"},
        {"a failing status without a text", R"({"id":"u9"})", 500, "网络失败，请重试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service().clearBehaviours();
        // A Behaviour is set only when the case supplies a body or a status. Otherwise the
        // service's default reply is used.
        if (c.body || c.status) {
            service::Behaviour b;
            b.body = c.body;
            b.status = c.status;
            service().setBehaviour("/i/user/register.json", b);
        }
        fill("读书人甲", "reader@example.com", "123456");  // an e-mail already taken
        screen->registerButtonItem()->trigger();
        ASSERT_TRUE(settle());
        auto alert = visibleAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "注册失败");
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_FALSE(screen->hud());
        alert->dismissWithClickedButtonIndex(0, false);
        advance(2);
        EXPECT_TRUE(isPresenting());
        EXPECT_TRUE(presenter->calls.empty());
        EXPECT_FALSE(ZTAccountManager::sharedManager().getZentavoSnsAccount());
    }
}

TEST_F(Registration, AnErrorThatIsNotATextIsASuccess) {
    service::Behaviour b;
    // error is a number, not text, so the reply counts as a success with id u77.
    b.body = R"({"error":0,"id":"u77","screen_name":"新人","avatar":"http://x/a.png"})";
    service().setBehaviour("/i/user/register.json", b);
    fill("新人新人", "n@x.cn", "123456");
    screen->registerButtonItem()->trigger();
    ASSERT_TRUE(settle());
    // Without a picture nothing but the fields is sent.
    auto sent = service().requests("/i/user/register.json");
    ASSERT_EQ(sent.size(), 1u);
    // No picture was chosen, so the request is not multipart.
    EXPECT_FALSE(sent[0].multipart);
    EXPECT_FALSE(sent[0].field("avatar"));
    advance(1.1);
    ASSERT_EQ(presenter->calls, std::vector<std::string>{"didRegister"});
    EXPECT_EQ(presenter->user->userId(), "u77");
}

TEST_F(Registration, CancelTellsNobody) {
    fill("abcd", "a@b.cd", "123456");
    screen->navigationItem().leftBarButtonItem()->trigger();
    advance(1);
    EXPECT_FALSE(isPresenting());
    EXPECT_TRUE(presenter->calls.empty());
    EXPECT_FALSE(ZTAccountManager::sharedManager().getZentavoSnsAccount());
}

}  // namespace
