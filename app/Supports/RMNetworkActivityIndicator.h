#pragma once
// Counts the network activities under way (web API requests and image
// downloads) and keeps the status bar's network activity indicator shown
// while there is at least one. Safe from any thread.

#include <cstdint>
#include <memory>
#include <mutex>

class RMNetworkActivityIndicator {
  public:
    static std::shared_ptr<RMNetworkActivityIndicator> sharedActivityIndicator();

    void startActivity();
    // A stop with nothing running changes nothing.
    void stopActivity();
    void stopAllActivity();

    std::uint32_t counter() const;
    // Stands for the status bar's indicator.
    bool isNetworkActivityIndicatorVisible() const;

  private:
    mutable std::mutex mutex_;
    std::uint32_t counter_ = 0;
    bool visible_ = false;
};
