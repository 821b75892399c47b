/*
 * Defines the catalogue's operations by expanding the image tables. Each-call images go straight
 * to the named-image lookup. Kept images and the navigation bar background go through keep. The
 * two colours fill their optionals on the first call.
 */
#include "app/Supports/UI/ZTUIElements.h"

#include "platform/graphics/ImageLibrary.h"

ZTUIElements& ZTUIElements::sharedElements() {
    // Never destroyed: kept images outlive every screen.
    static ZTUIElements* instance = new ZTUIElements();
    return *instance;
}

ZTUIElements::ImagePtr ZTUIElements::keep(ImagePtr& slot, const char* file, int leftCap,
                                          int topCap) {
    if (slot) return slot;
    ImagePtr image = graphics::ImageLibrary::imageNamed(file);
    if (!image) return nullptr;
    // Caps above zero store a stretchable copy instead of the image itself. For example,
    // "postBackground.jpg" is stored stretched with caps 5 and 4, while caps of 0 and 0 store the
    // image as loaded.
    slot = leftCap > 0 || topCap > 0 ? image->stretchable(leftCap, topCap) : image;
    return slot;
}

#define ZT_DEFINE_EACH(op, file)                         \
    ZTUIElements::ImagePtr ZTUIElements::op() {          \
        return graphics::ImageLibrary::imageNamed(file); \
    }
// Each row becomes an operation that looks the file up again on every call.
ZT_UI_EACH_CALL_IMAGES(ZT_DEFINE_EACH)
#undef ZT_DEFINE_EACH

#define ZT_DEFINE_KEPT(op, slot, file, left, top) \
    ZTUIElements::ImagePtr ZTUIElements::op() {   \
        return keep(slot##_, file, left, top);    \
    }
ZT_UI_KEPT_IMAGES(ZT_DEFINE_KEPT)
ZT_UI_KEPT_IMAGES_WITHOUT_PROPERTY(ZT_DEFINE_KEPT)
#undef ZT_DEFINE_KEPT

ZTUIElements::ImagePtr ZTUIElements::navigationBarBackgroundImage() {
    return keep(navigationBarBackgroundImage_, "search_bar_background.jpg", 0, 0);
}

graphics::Color ZTUIElements::getBackgroundColor() {
    if (!backgroundColor_) backgroundColor_ = graphics::Color::fromWhite(0.97, 1.0);
    return *backgroundColor_;
}

graphics::Color ZTUIElements::getSectionBackgroundColor() {
    if (!sectionBackgroundColor_) sectionBackgroundColor_ = graphics::Color::fromWhite(0.3, 1.0);
    return *sectionBackgroundColor_;
}
