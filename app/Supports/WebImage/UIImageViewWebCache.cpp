/*
 * Loads web images into views through the shared manager, with one ImageViewRequester per view.
 * setImageWithURL withdraws the view's earlier request, resets the view to the placeholder and
 * asks again. When the requester is answered, it sets a still image or starts a frame animation,
 * then posts kImageViewImageDidDownload. The requester map is keyed by the view's address and is
 * cleared of requesters whose views are gone.
 */
#include "app/Supports/WebImage/UIImageViewWebCache.h"

#include <unordered_map>

#include "app/Supports/WebImage/RMWebImageManager.h"
#include "platform/foundation/NotificationCenter.h"

namespace UIImageViewWebCache {

namespace {

// Used as the animation duration for every frame list, whatever delays the file held, since those
// are not kept.
constexpr double kFrameListDuration = 0.1;

// Stands for its view with the manager, which keeps requesters: holding the
// view only weakly lets a dismissed screen go while its images still load.
class ImageViewRequester : public RMWebImageManagerDelegate {
  public:
    explicit ImageViewRequester(const std::shared_ptr<ui::ImageView>& view) : view_(view) {}

    bool stands(const std::shared_ptr<ui::ImageView>& view) const {
        // Both owner_before checks are false only for the same control block, so this matches the
        // same view object, not just a view at the same address.
        return !view_.owner_before(view) && !view.owner_before(view_);
    }
    bool expired() const { return view_.expired(); }

    void webImageManagerDidFinishWithImage(RMWebImageManager&,
                                           const graphics::ImagePtr& image) override {
        auto view = view_.lock();
        if (!view) return;
        view->setImage(image);
        foundation::NotificationCenter::defaultCenter().post(kImageViewImageDidDownload, view);
    }

    void webImageManagerDidFinishWithImageArrays(RMWebImageManager&,
                                                 const RMImageArray& frames) override {
        auto view = view_.lock();
        // An empty list leaves the placeholder in place and posts nothing.
        if (!view || frames.empty()) return;
        view->setImage(frames.front());
        view->setAnimationDuration(kFrameListDuration);
        view->setAnimationImages(frames);
        // A repeat count of 0 is passed for every frame list.
        view->setAnimationRepeatCount(0);
        view->startAnimating();
        foundation::NotificationCenter::defaultCenter().post(kImageViewImageDidDownload, view);
    }

  private:
    std::weak_ptr<ui::ImageView> view_;
};

// The one requester of each view, so that withdrawing finds what was asked.
std::unordered_map<const ui::ImageView*, std::shared_ptr<ImageViewRequester>>& requesters() {
    static std::unordered_map<const ui::ImageView*, std::shared_ptr<ImageViewRequester>> map;
    return map;
}

std::shared_ptr<ImageViewRequester> requesterFor(const std::shared_ptr<ui::ImageView>& view) {
    auto& map = requesters();
    // Requesters of views that are gone are removed first, so a freed address does not keep a
    // stale entry.
    std::erase_if(map, [](const auto& entry) { return entry.second->expired(); });
    // Inserts an empty entry when the view has none; it is filled just below.
    auto& requester = map[view.get()];
    // A new view at a reused address gets a fresh requester, not the dead view's one.
    if (!requester || !requester->stands(view)) {
        requester = std::make_shared<ImageViewRequester>(view);
    }
    return requester;
}

}  // namespace

void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     graphics::ImagePtr placeholder) {
    ZT_ASSERT_MAIN_THREAD();
    if (!view) return;
    auto manager = RMWebImageManager::sharedManager();
    auto requester = requesterFor(view);
    // Withdrawing the earlier request keeps a reused view from receiving the image of an address
    // it no longer shows.
    manager->cancelForDelegate(requester.get());
    // Frames of an earlier load would otherwise keep playing over the new image.
    view->stopAnimating();
    view->setAnimationImages({});
    view->setImage(std::move(placeholder));
    // An empty address leaves the placeholder, and no download is asked for.
    if (url.empty()) return;
    foundation::NotificationCenter::defaultCenter().post(kImageViewImageWillDownload, view);
    // The manager keeps the requester until it is answered or withdrawn; the requester holds the
    // view only weakly.
    manager->downloadWithURL(url, requester);
}

void cancelCurrentImageLoad(const std::shared_ptr<ui::ImageView>& view) {
    if (!view) return;
    auto& map = requesters();
    // Only the requester of this very view is withdrawn, not a stale one left at the same address.
    if (auto it = map.find(view.get()); it != map.end() && it->second->stands(view)) {
        RMWebImageManager::sharedManager()->cancelForDelegate(it->second.get());
    }
}

}  // namespace UIImageViewWebCache
