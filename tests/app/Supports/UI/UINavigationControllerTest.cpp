// The navigation controller categories: lazy loading and self-animated transitions.
#include <gtest/gtest.h>

#include "app/Supports/UI/UINavigationControllerCustomAnimation.h"
#include "app/Supports/UI/UINavigationControllerLazyLoading.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ControllerClassRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/UiFixture.h"

namespace {

// A test controller that appends each exit and enter callback to the fixture's log, tagged with
// its name. log must be set before any transition, which page() does.
class Page : public ui::ViewController,
             public UINavigationControllerCustomAnimation::TransitionExitAnimating,
             public UINavigationControllerCustomAnimation::TransitionEnterAnimating {
  public:
    using ViewController::ViewController;
    std::vector<std::string>* log = nullptr;
    std::string name;
    void animateTransitionExitTo(const std::shared_ptr<ui::ViewController>&) override {
        log->push_back(name + " exit");
    }
    void animateTransitionEnterFrom(const std::shared_ptr<ui::ViewController>&) override {
        log->push_back(name + " enter");
    }
};

// Provides a key, visible window for the controllers to appear in. page() makes Pages that write
// into this fixture's log.
class NavigationCategoryTest : public testsupport::UiTest {
  protected:
    NavigationCategoryTest() : UiTest(1) {}
    void SetUp() override {
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }
    std::shared_ptr<Page> page(const std::string& name) {
        auto p = std::make_shared<Page>();
        p->name = name;
        p->log = &log;
        return p;
    }
    std::vector<std::string> log;
    std::shared_ptr<ui::Window> window;
};

}  // namespace

TEST_F(NavigationCategoryTest, LazyControllersAreMadeOnceFromTheirDescription) {
    using namespace UINavigationControllerLazyLoading;
    int made = 0;
    // The registered factory counts how many times the lazy loader builds the controller, and it
    // passes the nib name through.
    ui::ControllerClassRegistry::shared().registerClass(
        "ZTAboutViewController", [&](const std::string& nib) {
            ++made;
            return std::make_shared<ui::ViewController>(nib);
        });
    auto nav = std::make_shared<ui::NavigationController>();
    // Storing the description under "about" builds nothing yet. The controller is made on the
    // first lookup and returned again on later ones.
    setViewControllerWithClass(nav, "ZTAboutViewController", "ZTAboutViewController", "", "about");
    auto first = viewControllerForKey(nav, "about");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nibName(), "ZTAboutViewController");
    EXPECT_EQ(viewControllerForKey(nav, "about"), first);
    // A new description under the same key drops the controller already made, so the next lookup
    // builds a fresh one: two builds in all.
    setViewControllerWithClass(nav, "ZTAboutViewController", "", "", "about");
    auto fresh = viewControllerForKey(nav, "about");
    EXPECT_NE(fresh, first);
    EXPECT_EQ(made, 2);
    // An unknown key gives null, and so does a description stored with an empty class name.
    EXPECT_EQ(viewControllerForKey(nav, "nothing"), nullptr);
    setViewControllerWithClass(nav, "", "", "", "empty");
    EXPECT_EQ(viewControllerForKey(nav, "empty"), nullptr);
    // Without a class name there is no metadata. An empty nib name leaves the nib key out, while
    // the bundle key is still present.
    EXPECT_FALSE(metaDataForClass("", "x", "y"));
    auto meta = metaDataForClass("A", "", "B");
    ASSERT_TRUE(meta);
    EXPECT_FALSE(meta->contains(kNibNameKey));
    EXPECT_TRUE(meta->contains(kBundleNameKey));
}

TEST_F(NavigationCategoryTest, SelfAnimatedPushWaitsForAnimationComplete) {
    using namespace UINavigationControllerCustomAnimation;
    auto home = page("home");
    auto nav = std::make_shared<ui::NavigationController>(home);
    ui::ViewController::setRootViewController(*window, nav);
    auto detail = page("detail");
    // The push only stores detail as pending. The visible stack stays the same until
    // animationComplete.
    pushViewControllerCustomAnimation(nav, detail);
    EXPECT_TRUE(log.empty());  // the exit message comes at the next turn
    EXPECT_EQ(newViewController(nav), detail);
    EXPECT_EQ(newViewControllers(nav).size(), 2u);
    // One turn of the main run loop delivers the exit callback to home.
    foundation::RunLoop::main().runOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"home exit"}));
    EXPECT_EQ(nav->topViewController(), home);

    // animationComplete carries out the stored push, clears the pending controllers and sends
    // detail its enter callback. By then detail's view is in the window.
    animationComplete(nav);
    EXPECT_EQ(nav->topViewController(), detail);
    EXPECT_FALSE(hasNewViewControllers(nav));
    EXPECT_EQ(log.back(), "detail enter");
    EXPECT_EQ(detail->viewIfLoaded()->window(), window.get());
    animationComplete(nav);  // nothing stored: nothing happens
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    // For a pop, the exit callback is sent at once, but the pop itself still waits for
    // animationComplete.
    popViewControllerCustomAnimation(nav);
    EXPECT_EQ(log.back(), "detail exit");  // sent at once for a pop
    animationComplete(nav);
    EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(NavigationCategoryTest, SlidePushesAfterTheSlide) {
    using namespace UINavigationControllerCustomAnimation;
    auto home = std::make_shared<ui::ViewController>();
    auto nav = std::make_shared<ui::NavigationController>(home);
    ui::ViewController::setRootViewController(*window, nav);
    auto next = std::make_shared<ui::ViewController>();
    // The slide push changes the stack only when its animation ends. finishAll ends it at once.
    pushViewControllerSlide(nav, next, 2);
    EXPECT_EQ(nav->topViewController(), home);
    ui::Animator::finishAll();
    EXPECT_EQ(nav->topViewController(), next);
    // After the slide, the old top view is out of the hierarchy and its transform is back to
    // identity.
    EXPECT_EQ(home->viewIfLoaded()->superview(), nullptr);
    EXPECT_TRUE(home->viewIfLoaded()->transform().isIdentity());
    // Popping with a slide brings home back with its view at the navigation content frame.
    popViewControllerSlide(nav, 1);
    ui::Animator::finishAll();
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_EQ(home->viewIfLoaded()->frame(), nav->contentFrame());
}
