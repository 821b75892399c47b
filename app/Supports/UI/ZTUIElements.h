#pragma once
// The process-wide catalogue of shared interface images: the tab bar and
// its icons, the segment tabs, the sign-in buttons, placeholders and the
// like, each found by file name through the bundle's named-image lookup.
//
// Images of the first kind are looked up on every call and not held.
// Kept images fill their slot on first success and are never released or
// replaced; a missing file leaves the slot empty, so the next call looks
// again. A slot's property returns its content without loading, except
// navigationBarBackgroundImage, which is operation and slot at once.
// Main thread only.

#include <optional>

#include "app/Supports/UI/ZTUIElementsTable.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

class ZTUIElements {
  public:
    using ImagePtr = graphics::ImagePtr;

    // The one instance, made on first use and kept for the life of the process.
    static ZTUIElements& sharedElements();

    // A separate catalogue (tests); the application uses sharedElements().
    ZTUIElements() = default;
    ZTUIElements(const ZTUIElements&) = delete;
    ZTUIElements& operator=(const ZTUIElements&) = delete;

#define ZT_DECLARE_EACH(op, file) ImagePtr op();
    ZT_UI_EACH_CALL_IMAGES(ZT_DECLARE_EACH)
#undef ZT_DECLARE_EACH

#define ZT_DECLARE_KEPT(op, slot, file, left, top) ImagePtr op();
    ZT_UI_KEPT_IMAGES(ZT_DECLARE_KEPT)
    ZT_UI_KEPT_IMAGES_WITHOUT_PROPERTY(ZT_DECLARE_KEPT)
#undef ZT_DECLARE_KEPT

#define ZT_DECLARE_PROPERTY(op, slot, file, left, top) \
    const ImagePtr& slot() const {                     \
        return slot##_;                                \
    }
    ZT_UI_KEPT_IMAGES(ZT_DECLARE_PROPERTY)
#undef ZT_DECLARE_PROPERTY

    // "search_bar_background.jpg": loads when empty, as the operation does.
    ImagePtr navigationBarBackgroundImage();

    // Opaque greys of 0.97 and 0.3, made on first call and kept.
    graphics::Color getBackgroundColor();
    graphics::Color getSectionBackgroundColor();
    const std::optional<graphics::Color>& backgroundColor() const {
        return backgroundColor_;
    }
    const std::optional<graphics::Color>& sectionBackgroundColor() const {
        return sectionBackgroundColor_;
    }

  private:
    static ImagePtr keep(ImagePtr& slot, const char* file, int leftCap, int topCap);

#define ZT_DECLARE_SLOT(op, slot, file, left, top) ImagePtr slot##_;
    ZT_UI_KEPT_IMAGES(ZT_DECLARE_SLOT)
    ZT_UI_KEPT_IMAGES_WITHOUT_PROPERTY(ZT_DECLARE_SLOT)
#undef ZT_DECLARE_SLOT
    ImagePtr navigationBarBackgroundImage_;
    std::optional<graphics::Color> backgroundColor_;
    std::optional<graphics::Color> sectionBackgroundColor_;
};
