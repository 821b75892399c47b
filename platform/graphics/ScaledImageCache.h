#pragma once
// Images drawn again and again at one size that is not their own (a page's
// paper tile, a shelf's plank in a window scaled to 2.109 pixels a point) are
// scaled once and then copied, instead of filtered anew for every frame. An
// image is scaled only the second time that size is asked for, so a size an
// animation passes through once costs nothing to keep; the least recently
// used scalings go first once a memory budget is spent. Thread-safe.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace graphics {

class ScaledImageCache {
  public:
    explicit ScaledImageCache(std::size_t budgetBytes, std::size_t maxEntries = 512);
    static ScaledImageCache& shared();

    // The pixels `source` (pixel coordinates) of the image's first frame
    // scaled to width × height pixels, filtered as the painter draws, with
    // `extend` beyond their edges (a tile's edges wrap around); nothing the
    // first time, or when the result would take over a quarter of the budget.
    SurfacePtr scaled(const Image& image, const Rect& source, int width, int height,
                      cairo_extend_t extend);
    std::size_t bytes() const;

  private:
    struct Entry {
        std::uint64_t image = 0;
        Rect source;
        int width = 0;
        int height = 0;
        cairo_extend_t extend = CAIRO_EXTEND_NONE;
        SurfacePtr surface;  // none while only asked for once
        std::size_t bytes = 0;
    };
    static SurfacePtr scale(const Image& image, const Rect& source, int width, int height,
                            cairo_extend_t extend);
    void trim();

    mutable std::mutex mutex_;
    std::list<Entry> entries_;  // most recently used first
    std::size_t bytes_ = 0;
    const std::size_t budget_;
    const std::size_t maxEntries_;
};

}  // namespace graphics
