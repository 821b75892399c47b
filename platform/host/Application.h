#pragma once
// The application's life cycle: launched → active ⇄ background → terminated.
// The hosts drive it (launch at start, background while the window is
// minimised, terminate when it is closed) and the delegate hears each step.
// Main thread only.

#include <memory>

#include "platform/foundation/ApplicationNotifications.h"
#include "platform/host/ApplicationDelegate.h"

namespace host {

// The life-cycle notifications the application posts.
using foundation::kApplicationDidEnterBackgroundNotification;
using foundation::kApplicationDidReceiveMemoryWarningNotification;
using foundation::kApplicationWillTerminateNotification;

// Inactive: in front but not receiving input (the desktop window lost focus).
enum class ApplicationState { NotRunning, Active, Inactive, Background, Terminated };

class Application {
  public:
    static Application& shared();

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
    ApplicationState state() const { return state_; }

    // Did finish launching, then did become active.
    void launch();
    // Will resign active, then did enter background.
    void enterBackground();
    // Will enter foreground, then did become active.
    void enterForeground();
    // Active → inactive (will resign active) and back (did become active).
    void resignActive();
    void becomeActive();
    // Tells the delegate and posts the memory-warning notification.
    void receiveMemoryWarning();
    // From the foreground: will resign active and did enter background
    // first, so what is saved on entering the background is saved; then
    // will terminate. Once only.
    void terminate();

    // Back to not running with no delegate. For tests.
    void reset();

  private:
    ApplicationState state_ = ApplicationState::NotRunning;
    std::shared_ptr<ApplicationDelegate> delegate_;
};

}  // namespace host
