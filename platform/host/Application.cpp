/*
 * Drives the single shared Application through its life-cycle states. Each transition checks
 * state_ first and does nothing when the move does not apply, so hosts may call any of them at any
 * time. It sets the new state before telling the delegate, so a delegate that reads state()
 * already sees the new one.
 */
#include "platform/host/Application.h"

#include "platform/foundation/NotificationCenter.h"

namespace host {

Application& Application::shared() {
    // A function-local static, built on first use: one instance for the process.
    static Application app;
    return app;
}

void Application::launch() {
    if (state_ != ApplicationState::NotRunning) return;
    state_ = ApplicationState::Active;
    // The local shared_ptr copy keeps the delegate alive through both calls even if a callback
    // replaces it with setDelegate.
    auto d = delegate_;
    if (!d) return;
    d->applicationDidFinishLaunchingWithOptions(*this);
    d->applicationDidBecomeActive(*this);
}

void Application::enterBackground() {
    if (state_ != ApplicationState::Active && state_ != ApplicationState::Inactive) return;
    // Only an active application is told it will resign; an inactive one was already told by
    // resignActive.
    const bool wasActive = state_ == ApplicationState::Active;
    state_ = ApplicationState::Background;
    if (auto d = delegate_) {
        if (wasActive) d->applicationWillResignActive(*this);
        d->applicationDidEnterBackground(*this);
    }
    foundation::NotificationCenter::defaultCenter().post(kApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (state_ != ApplicationState::Background) return;
    state_ = ApplicationState::Active;
    auto d = delegate_;
    if (!d) return;
    d->applicationWillEnterForeground(*this);
    d->applicationDidBecomeActive(*this);
}

void Application::resignActive() {
    if (state_ != ApplicationState::Active) return;
    state_ = ApplicationState::Inactive;
    if (auto d = delegate_) d->applicationWillResignActive(*this);
}

void Application::becomeActive() {
    if (state_ != ApplicationState::Inactive) return;
    state_ = ApplicationState::Active;
    if (auto d = delegate_) d->applicationDidBecomeActive(*this);
}

void Application::receiveMemoryWarning() {
    if (state_ == ApplicationState::NotRunning || state_ == ApplicationState::Terminated) return;
    if (auto d = delegate_) d->applicationDidReceiveMemoryWarning(*this);
    foundation::NotificationCenter::defaultCenter().post(
        kApplicationDidReceiveMemoryWarningNotification);
}

void Application::terminate() {
    if (state_ == ApplicationState::Terminated) return;
    // Takes an active or inactive application through the background steps; from NotRunning or
    // Background it changes nothing, and the state then jumps straight to Terminated.
    enterBackground();
    state_ = ApplicationState::Terminated;
    foundation::NotificationCenter::defaultCenter().post(kApplicationWillTerminateNotification);
    if (auto d = delegate_) d->applicationWillTerminate(*this);
}

void Application::reset() {
    state_ = ApplicationState::NotRunning;
    delegate_.reset();
}

}  // namespace host
