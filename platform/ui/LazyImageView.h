#pragma once
// An image view for a picture inside a page of styled text: it is made with
// the picture's address and, when it was given no image, loads the picture
// from that address itself once it is in a window, off the main thread.
// Addresses are file paths or "file:" addresses; other addresses are not
// fetched.
//
//   auto image = std::make_shared<ui::LazyImageView>(run.rect);
//   image->setDelegate(reader);                  // weak
//   image->setUrl(run.attachment->filePath);

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"

namespace ui {

class LazyImageView;

class LazyImageViewDelegate {
  public:
    virtual ~LazyImageViewDelegate() = default;
    // The picture has been loaded; `size` is its own size in points.
    virtual void lazyImageView(LazyImageView& view, const Size& size) {}
};

class LazyImageView : public ImageView {
  public:
    explicit LazyImageView(const Rect& frame = {});

    const std::string& url() const { return url_; }
    void setUrl(std::string url);
    std::shared_ptr<LazyImageViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LazyImageViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    bool isLoading() const { return loading_; }

    // The file a picture address names, or "" for an address that is not a file.
    static std::string filePathForUrl(const std::string& url);

    void didMoveToWindow() override;
    std::string typeName() const override { return "LazyImageView"; }

  private:
    void startLoading();
    void finishLoading(const std::string& url, graphics::ImagePtr image);

    std::string url_;
    std::weak_ptr<LazyImageViewDelegate> delegate_;
    bool loading_ = false;
};

}  // namespace ui
