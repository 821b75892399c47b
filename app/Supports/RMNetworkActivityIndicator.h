#pragma once
// Counts the network activities under way (web API requests and image
// downloads) and keeps the status bar's network activity indicator shown
// while there is at least one. Safe from any thread.
//
// The status bar lives in the view layer, which this layer does not know:
// the application hands over the function that shows or hides it.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class RMNetworkActivityIndicator {
  public:
    // Called with the new visibility, under the counter's lock, on the thread
    // that changed it.
    using VisibilityHandler = std::function<void(bool)>;

    static std::shared_ptr<RMNetworkActivityIndicator> sharedActivityIndicator();

    // Told the current visibility at once, then every change.
    void setVisibilityHandler(VisibilityHandler handler);

    void startActivity();
    // A stop with nothing running changes nothing.
    void stopActivity();
    void stopAllActivity();

    std::uint32_t counter() const;
    // Stands for the status bar's indicator.
    bool isNetworkActivityIndicatorVisible() const;

  private:
    void setVisible(bool visible);

    mutable std::mutex mutex_;
    VisibilityHandler handler_;
    std::uint32_t counter_ = 0;
    bool visible_ = false;
};
