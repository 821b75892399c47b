/*
 * Keeps a count of running activities under one mutex and reports visibility only when the count
 * moves between zero and one, or on a full stop.
 */
#include "app/Supports/RMNetworkActivityIndicator.h"

std::shared_ptr<RMNetworkActivityIndicator> RMNetworkActivityIndicator::sharedActivityIndicator() {
    static const auto instance = std::make_shared<RMNetworkActivityIndicator>();
    return instance;
}

void RMNetworkActivityIndicator::setVisibilityHandler(VisibilityHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
    if (handler_) handler_(visible_);
}

void RMNetworkActivityIndicator::setVisible(bool visible) {
    // Callers hold mutex_, so the handler runs under the lock and must not call back into this
    // object.
    visible_ = visible;
    if (handler_) handler_(visible);
}

void RMNetworkActivityIndicator::startActivity() {
    std::lock_guard lock(mutex_);
    if (counter_ == 0) setVisible(true);
    ++counter_;
}

void RMNetworkActivityIndicator::stopActivity() {
    std::lock_guard lock(mutex_);
    // Extra stops leave the counter at 0 rather than wrapping it.
    if (counter_ == 0) return;
    if (--counter_ == 0) setVisible(false);
}

void RMNetworkActivityIndicator::stopAllActivity() {
    std::lock_guard lock(mutex_);
    counter_ = 0;
    setVisible(false);
}

std::uint32_t RMNetworkActivityIndicator::counter() const {
    std::lock_guard lock(mutex_);
    return counter_;
}

bool RMNetworkActivityIndicator::isNetworkActivityIndicatorVisible() const {
    std::lock_guard lock(mutex_);
    return visible_;
}
