#include "app/Supports/RMNetworkActivityIndicator.h"

std::shared_ptr<RMNetworkActivityIndicator> RMNetworkActivityIndicator::sharedActivityIndicator() {
    static const auto instance = std::make_shared<RMNetworkActivityIndicator>();
    return instance;
}

void RMNetworkActivityIndicator::startActivity() {
    std::lock_guard lock(mutex_);
    if (counter_ == 0) visible_ = true;
    ++counter_;
}

void RMNetworkActivityIndicator::stopActivity() {
    std::lock_guard lock(mutex_);
    if (counter_ == 0) return;
    if (--counter_ == 0) visible_ = false;
}

void RMNetworkActivityIndicator::stopAllActivity() {
    std::lock_guard lock(mutex_);
    counter_ = 0;
    visible_ = false;
}

std::uint32_t RMNetworkActivityIndicator::counter() const {
    std::lock_guard lock(mutex_);
    return counter_;
}

bool RMNetworkActivityIndicator::isNetworkActivityIndicatorVisible() const {
    std::lock_guard lock(mutex_);
    return visible_;
}
