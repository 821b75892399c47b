/*
 * Tests the UVA base helpers on a key window: the main window lookup, the version label built from
 * the bundle's Info.plist, the error alert whose texts come from an optional strings table, and
 * screenshots of the key window. The fixture writes property lists into a sandbox bundle and
 * searches the window's view tree for labels. TearDown dismisses any alert left visible, so each
 * test starts without one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Supports/UI/UIApplicationUVABaseUI.h"
#include "app/Supports/UI/UIDeviceUVABaseUI.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBarView.h"
#include "platform/ui/ViewTree.h"
#include "tests/app/Supports/UI/SupportViewsFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using foundation::Dictionary;

class UVAKitViewsTest : public SupportViewsTest {
  protected:
    void SetUp() override {
        SupportViewsTest::SetUp();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Without this, an alert left on screen after a failed assertion would still be counted in
        // the next test's visibleAlerts.
        for (auto& alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        window.reset();
        SupportViewsTest::TearDown();
    }
    void writeBundlePlist(const std::string& relativePath, const Dictionary& contents) {
        const std::filesystem::path path = sandbox.bundle() + "/" + relativePath;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(foundation::propertylist::writeFile(path.string(), contents));
    }
    // Collects every label anywhere under the window whose text matches exactly.
    std::vector<ui::Label*> labelsWithText(const std::string& text) {
        std::vector<ui::Label*> found;
        for (auto* label : ui::ViewTree::findAll<ui::Label>(*window)) {
            if (label->text() == text) found.push_back(label);
        }
        return found;
    }
    // Returns the view's index among the window's direct subviews, or -1 when it is not one. A
    // higher index draws in front.
    std::ptrdiff_t indexInWindow(const ui::View* view) {
        const auto& subs = window->subviews();
        for (std::size_t i = 0; i < subs.size(); ++i) {
            if (subs[i].get() == view) return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }

    testsupport::SandboxScope sandbox;
    std::shared_ptr<ui::Window> window;
};

TEST_F(UVAKitViewsTest, MainWindowIsTheKeyWindow) {
    EXPECT_EQ(UIApplicationUVABase::mainWindow(), window.get());
    ui::Screen::main().setKeyWindow(nullptr);
    EXPECT_EQ(UIApplicationUVABase::mainWindow(), nullptr);
}

TEST_F(UVAKitViewsTest, ShowVersionAddsOneLabelAtTheBottomLeftAndLaterBringsItToTheFront) {
    writeBundlePlist("Info.plist",
                     Dictionary{{"CFBundleVersion", "2"}, {"CFBundleShortVersionString", "3"}});
    // The label text "2.3" is CFBundleVersion and CFBundleShortVersionString joined by a dot.
    UIApplicationUVABase::showVersion();

    auto labels = labelsWithText("2.3");
    ASSERT_EQ(labels.size(), 1u);
    ui::Label* label = labels.front();
    EXPECT_EQ(label->superview(), window.get());
    EXPECT_EQ(label->frame().x(), 0);
    EXPECT_GT(label->frame().width(), 0);
    EXPECT_GT(label->frame().height(), 0);
    // An x of 0 and a bottom edge at the window's height place the label at the bottom left.
    EXPECT_EQ(label->frame().maxY(), window->bounds().height());
    EXPECT_EQ(label->font().size, 12);
    EXPECT_FALSE(label->font().bold);
    EXPECT_EQ(label->textColor(), ui::Color::white());
    EXPECT_EQ(label->shadowColor(), ui::Color::black());
    EXPECT_TRUE(label->background().isClear());

    // The full-window cover is added later, so it sits in front of the label.
    auto cover = std::make_shared<ui::View>(window->bounds());
    window->addSubview(cover);
    ASSERT_LT(indexInWindow(label), indexInWindow(cover.get()));

    // A second call reuses the existing label instead of adding another, and moves it to the last
    // subview, in front of the cover.
    UIApplicationUVABase::showVersion();
    EXPECT_EQ(labelsWithText("2.3"), labels);
    EXPECT_EQ(indexInWindow(label), static_cast<std::ptrdiff_t>(window->subviews().size()) - 1);
}

TEST_F(UVAKitViewsTest, ThrowErrorShowsAnAlertWithTheKitTexts) {
    struct Case {
        const char* name;
        std::optional<Dictionary> table;
        const char* title;
        const char* cancel;
    };
    // A text missing from the table falls back to its key. With no table the alert shows
    // "UVAError" and "OK", and a partial table replaces only the texts it lists.
    const Case cases[] = {
        {"no table", std::nullopt, "UVAError", "OK"},
        {"full table", Dictionary{{"UVAError", "出错了"}, {"OK", "好"}}, "出错了", "好"},
        {"partial table", Dictionary{{"OK", "确定"}}, "UVAError", "确定"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the resource bundle before each case keeps an earlier case's table out of this
        // one.
        std::filesystem::remove_all(sandbox.bundle() + "/UVAResources.bundle");
        if (c.table) writeBundlePlist("UVAResources.bundle/Base.strings", *c.table);

        // The given text becomes the message, and the alert has one button, the cancel button at
        // index 0.
        UIApplicationUVABase::throwError("磁盘已满");

        auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        auto& alert = alerts.front();
        EXPECT_EQ(alert->superview(), window.get());
        EXPECT_EQ(alert->title(), c.title);
        EXPECT_EQ(alert->message(), "磁盘已满");
        ASSERT_EQ(alert->numberOfButtons(), 1);
        EXPECT_EQ(alert->cancelButtonIndex(), 0);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), c.cancel);
        // Dismissing the alert leaves the next case to find only its own alert.
        alert->dismissWithClickedButtonIndex(0, false);
    }
}

TEST_F(UVAKitViewsTest, ScreenShotDrawsTheKeyWindowAtTheScreenSize) {
    auto red = std::make_shared<ui::View>(ui::Rect(100, 200, 50, 60));
    red->setBackgroundColor(ui::Color::red());
    window->addSubview(red);

    // The shot is the screen's 768×1024 pixels. The red view covers x 100–149 and y 200–259, so
    // points just inside it are red and points just outside are clear.
    auto shot = UIDeviceUVABase::screenShot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelWidth(), 768);
    EXPECT_EQ(shot->pixelHeight(), 1024);
    EXPECT_EQ(shot->colorAt(101, 201), ui::Color::red());
    EXPECT_EQ(shot->colorAt(148, 258), ui::Color::red());
    EXPECT_TRUE(shot->colorAt(99, 201).isClear());
    EXPECT_TRUE(shot->colorAt(151, 259).isClear());
    // The status bar is not part of the window on the device.
    EXPECT_TRUE(shot->colorAt(384, 10).isClear());
    // The status bar is still shown, so the clear pixel at the top means the shot leaves the bar
    // out.
    EXPECT_FALSE(window->statusBar()->isHidden());
}

TEST_F(UVAKitViewsTest, ScreenShotFollowsTheScreenInLandscape) {
    // In landscape the shot is 1024×768, and window coordinates map straight onto it, so the blue
    // view at (900, 700) covers (910, 710).
    window->rotateTo(ui::InterfaceOrientation::LandscapeLeft, false);
    auto blue = std::make_shared<ui::View>(ui::Rect(900, 700, 20, 20));
    blue->setBackgroundColor(ui::Color::blue());
    window->addSubview(blue);

    auto shot = UIDeviceUVABase::screenShot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelWidth(), 1024);
    EXPECT_EQ(shot->pixelHeight(), 768);
    EXPECT_EQ(shot->colorAt(910, 710), ui::Color::blue());
}

TEST_F(UVAKitViewsTest, ScreenShotWithoutKeyWindowIsBlank) {
    // Without a key window the shot still has the screen's size, but nothing is drawn in it.
    ui::Screen::main().setKeyWindow(nullptr);
    auto shot = UIDeviceUVABase::screenShot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelWidth(), 768);
    EXPECT_EQ(shot->pixelHeight(), 1024);
    EXPECT_TRUE(shot->colorAt(384, 512).isClear());
}

}  // namespace
