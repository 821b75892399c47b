#pragma once
// Remote images in image views: the placeholder at once, then the image of
// the address from the caches or the network (an animated GIF plays its
// frames). A new load withdraws the view's earlier one and stops its
// animation. Main thread only.

#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"

namespace UIImageViewWebCache {

// An empty address shows the placeholder (or nothing) and loads nothing.
void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     graphics::ImagePtr placeholder = nullptr);
void cancelCurrentImageLoad(const std::shared_ptr<ui::ImageView>& view);

}  // namespace UIImageViewWebCache
