/*
 * Runs the application's lifecycle. Launch stores the delegate in a weak static for
 * sharedAppDelegate, installs the terminate handler and starts analytics. It then builds the slide
 * shell over the bookshelf, personal centre and settings pages, and gives the book page a callback
 * that returns to the shelf. Entering the background and destruction both save the shelf list, and
 * each activation refreshes the tag list. The two tab-bar builders create store screens by class
 * name through the controller registry.
 */
#include "app/Application/ZTAppDelegate.h"

#include "app/Application/Shell/ZTSlideViewController.h"
#include "app/Application/Shell/ZTTabBarController.h"
#include "app/Application/ZTSettingsViewController.h"
#include "app/Books/ZTBookshelfManager.h"
#include "app/Controllers/Book/BookShelf/ZTBookshelfViewController.h"
#include "app/DataProvider/ZTBuildSettings.h"
#include "app/DataProvider/ZTTagManager.h"
#include "app/Store/ZTBookDetailViewController.h"
#include "app/Store/ZTPersonalCenterController.h"
#include "app/Store/ZTStoreControllers.h"
#include "app/Supports/RMNetworkActivityIndicator.h"
#include "app/Supports/UI/UIToolbarBackground.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/AnalyticsClient.h"
#include "platform/ui/ControllerClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBarView.h"

namespace {

// Weak, so the static never keeps the delegate alive; sharedAppDelegate returns null before launch
// and after the delegate is gone.
std::weak_ptr<ZTAppDelegate> sharedDelegate;

// Inside a terminate handler, std::current_exception is the exception in flight, or null when
// termination had another cause. The handler aborts because it must not return.
[[noreturn]] void handleUncaughtException() {
    ZTAppDelegate::reportUncaughtException(std::current_exception());
    std::abort();
}

std::shared_ptr<ui::ViewController> storeScreen(const char* className) {
    // When the registry cannot make the class, an empty page stands in, so every tab still gets a
    // screen.
    auto screen = ui::ControllerClassRegistry::shared().make(className, className);
    return screen ? screen : std::make_shared<ui::ViewController>();
}

std::shared_ptr<ui::NavigationController> inNavigation(std::shared_ptr<ui::ViewController> screen) {
    return std::make_shared<ui::NavigationController>(std::move(screen));
}

}  // namespace

ZTAppDelegate::~ZTAppDelegate() {
    // Saves the shelf list here as well as on entering the background.
    ZTBookshelfManager::sharedManager().saveBookToDisk();
}

std::shared_ptr<ZTAppDelegate> ZTAppDelegate::sharedAppDelegate() {
    return sharedDelegate.lock();
}

void ZTAppDelegate::reportUncaughtException(std::exception_ptr exception) {
    std::string reason = "unknown exception";
    // Rethrowing is the only way to read what(); an exception not derived from std::exception
    // keeps "unknown exception".
    if (exception) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
        }
    } else {
        reason = "terminated without an exception";
    }
    ui::AnalyticsClient::shared().logError(kCrashErrorName, kCrashMessage, reason);
}

void ZTAppDelegate::installUncaughtExceptionHandler() {
    // Replaces whatever terminate handler was set before.
    std::set_terminate(&handleUncaughtException);
}

bool ZTAppDelegate::applicationDidFinishLaunchingWithOptions(host::Application&) {
    // Stored first, so anything called during the rest of launch can find the delegate.
    sharedDelegate = shared_from_this();
    window_ = std::make_shared<ui::Window>();
    // Installed before any screen is built, so a failure while building is also reported.
    installUncaughtExceptionHandler();
    UIToolbarBackground::install();
    RMNetworkActivityIndicator::sharedActivityIndicator()->setVisibilityHandler(
        &ui::StatusBarView::setNetworkActivityIndicatorVisible);
    ui::AnalyticsClient::shared().startSession(ZTBuildSettings::analyticsKey());

    registerStoreControllers();
    auto bookshelf = std::make_shared<ZTBookshelfViewController>();
    auto personalCenter = std::make_shared<ZTPersonalCenterController>();
    auto settings = std::make_shared<ZTSettingsViewController>();
    auto slide = std::make_shared<ZTSlideViewController>();
    bookshelf->setSlideController(slide);
    settings->setSlideController(slide);
    personalCenter->setSliderController(slide);
    // The order fixes the indices: shelf 0, personal centre 1, settings 2. The presenter below
    // relies on the shelf being 0.
    slide->setViewControllers({bookshelf, personalCenter, settings});
    // A book page switches to the shelf through the shell, and may leave a
    // book for the shelf to open once it shows.
    ZTBookDetailViewController::setShelfPresenter(
        [weakShelf = std::weak_ptr<ZTBookshelfViewController>(bookshelf),
         weakSlide = std::weak_ptr<ZTSlideViewController>(slide)](ZTBookDetailViewController&,
                                                                  int autoOpenIndex) {
            auto shelf = weakShelf.lock();
            // A negative index only switches to the shelf. If the shelf is already gone, the book
            // to open is dropped.
            if (shelf && autoOpenIndex >= 0) shelf->setAutoOpenIndex(autoOpenIndex);
            if (auto shell = weakSlide.lock()) {
                // Both the shell's button and its shown child are moved to index 0, the shelf.
                shell->setButtonSel(0);
                shell->setSelectedIndex(0);
            }
        });

    // The shell sits inside a navigation controller.
    auto root = std::make_shared<ui::NavigationController>(slide);
    ui::ViewController::setRootViewController(*window_, root);
    window_->makeKeyAndVisible();
    return true;
}

void ZTAppDelegate::applicationDidBecomeActive(host::Application&) {
    ZTTagManager::sharedManager().updateTagsList();
}

void ZTAppDelegate::applicationDidEnterBackground(host::Application&) {
    ZTBookshelfManager::sharedManager().saveBookToDisk();
}

void ZTAppDelegate::makeTabController() {
    registerStoreControllers();
    auto tabs = std::make_shared<ZTTabBarController>();
    tabs->setViewControllers({inNavigation(storeScreen("ZTBookStoreViewController")),
                              inNavigation(storeScreen("ZTRankViewController")),
                              inNavigation(storeScreen("ZTClassificationViewController")),
                              inNavigation(std::make_shared<ZTPersonalCenterController>())});
    // Stored rather than returned. The order here is store, rank, classification, while
    // makeBookStoreController puts classification before rank.
    tabBarController_ = tabs;
}

std::shared_ptr<ui::TabBarController> ZTAppDelegate::makeBookStoreController() {
    registerStoreControllers();
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({inNavigation(storeScreen("ZTBookStoreViewController")),
                              inNavigation(storeScreen("ZTClassificationViewController")),
                              inNavigation(storeScreen("ZTRankViewController")),
                              inNavigation(std::make_shared<ZTPersonalCenterController>())});
    auto normal = graphics::ImageLibrary::imageNamed("1.png");
    auto highlighted = graphics::ImageLibrary::imageNamed("2.png");
    // Only direct subviews of the tab bar that are buttons are dressed. Every such button gets the
    // same two images, and the highlighted one doubles as the selected one.
    for (const auto& sub : tabs->tabBar()->subviews()) {
        auto button = std::dynamic_pointer_cast<ui::Button>(sub);
        if (!button) continue;
        button->setImage(normal, ui::ControlStateNormal);
        button->setImage(highlighted, ui::ControlStateHighlighted);
        button->setImage(highlighted, ui::ControlStateSelected);
    }
    return tabs;
}
