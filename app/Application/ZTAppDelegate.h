#pragma once
// The application delegate: builds the window and the root screens at
// launch, reports uncaught exceptions to the analytics client, saves the
// shelf list when the application goes to the background and refreshes the
// store's categories whenever it becomes active.

#include <exception>
#include <memory>
#include <string>

#include "platform/host/ApplicationDelegate.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

class ZTTabBarController;

class ZTAppDelegate : public host::ApplicationDelegate,
                      public std::enable_shared_from_this<ZTAppDelegate> {
  public:
    // The analytics error that an uncaught exception becomes.
    static constexpr const char* kCrashErrorName = "zen tavo dushu";
    static constexpr const char* kCrashMessage = "Crash!";

    ~ZTAppDelegate() override;

    // The instance that launch stored; null before launch.
    static std::shared_ptr<ZTAppDelegate> sharedAppDelegate();

    bool applicationDidFinishLaunchingWithOptions(host::Application& app) override;
    void applicationDidBecomeActive(host::Application& app) override;
    void applicationDidEnterBackground(host::Application& app) override;

    // The reachability monitor is never created, so the status is always 0
    // (not reachable) and the other two answers are always false.
    int netWorkStatus() const { return 0; }
    bool isNetworkConnect() const { return netWorkStatus() != 0; }
    bool isReachableViaWiFi() const { return netWorkStatus() == 2; }
    void reachabilityChanged() { (void)netWorkStatus(); }
    void showTipWithString(const std::string&) {}

    // Records an uncaught exception with the analytics client; the
    // terminate handler calls it before the process ends.
    static void reportUncaughtException(std::exception_ptr exception);
    // Makes std::terminate report the exception, then end the process.
    static void installUncaughtExceptionHandler();

    const std::shared_ptr<ui::Window>& window() const { return window_; }
    const std::shared_ptr<ui::ViewController>& viewController() const { return viewController_; }
    const std::shared_ptr<ZTTabBarController>& tabBarController() const { return tabBarController_; }

    // Builders that nothing calls: the store under a tab bar of the shell's
    // kind, and under a plain tab bar with image tabs.
    void makeTabController();
    std::shared_ptr<ui::TabBarController> makeBookStoreController();

  private:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> viewController_;
    std::shared_ptr<ZTTabBarController> tabBarController_;
};
