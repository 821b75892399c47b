#pragma once
// The title bar the store's screens share in their interface files: the
// bar's artwork, a centred title and the button back to the local shelf.

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

struct ZTStoreTitleBar {
    static constexpr ui::Float kHeight = 53;

    std::shared_ptr<ui::View> bar;
    std::shared_ptr<ui::ImageView> image;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Button> shelfButton;
    // A "返回" button on the left, made only when asked for.
    std::shared_ptr<ui::Button> backButton;

    static ZTStoreTitleBar make(ui::Float width, const std::string& title, bool withBack);
    // The bar's frame for a screen width; the image over its bounds, the
    // title in the middle and the shelf button at the right end.
    void layout(ui::Float width) const;
};
