#include "platform/host/Application.h"

#include "platform/foundation/NotificationCenter.h"

namespace host {

Application& Application::shared() {
    static Application app;
    return app;
}

void Application::launch() {
    if (state_ != ApplicationState::NotRunning) return;
    state_ = ApplicationState::Active;
    auto d = delegate_;
    if (!d) return;
    d->applicationDidFinishLaunchingWithOptions(*this);
    d->applicationDidBecomeActive(*this);
}

void Application::enterBackground() {
    if (state_ != ApplicationState::Active) return;
    state_ = ApplicationState::Background;
    if (auto d = delegate_) {
        d->applicationWillResignActive(*this);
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

void Application::terminate() {
    if (state_ == ApplicationState::Terminated) return;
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
