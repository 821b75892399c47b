/*
 * Keeps scaled copies of image regions in a most-recently-used list under one mutex. The first
 * request for an image, region, size and extend stores only a placeholder; the next one scales,
 * stores and returns the copy. Trimming drops entries from the list's back until the byte budget
 * and the entry limit both hold.
 */
#include "platform/graphics/ScaledImageCache.h"

namespace graphics {

ScaledImageCache::ScaledImageCache(std::size_t budgetBytes, std::size_t maxEntries)
    : budget_(budgetBytes), maxEntries_(maxEntries) {}

ScaledImageCache& ScaledImageCache::shared() {
    // A whole 3840 × 2160 window four times over.
    static ScaledImageCache cache(128u << 20);
    return cache;
}

std::size_t ScaledImageCache::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

SurfacePtr ScaledImageCache::scaled(const Image& image, const Rect& source, int width, int height,
                                    cairo_extend_t extend) {
    if (width <= 0 || height <= 0) return nullptr;
    // Four bytes per ARGB32 pixel. A quarter of the shared budget is 33,554,432 bytes, which still
    // admits a 3840 × 2160 result of 33,177,600.
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    if (bytes > budget_ / 4) return nullptr;
    std::lock_guard lock(mutex_);
    auto it = entries_.begin();
    for (; it != entries_.end(); ++it) {
        if (it->image == image.serial() && it->source == source && it->width == width &&
            it->height == height && it->extend == extend) {
            break;
        }
    }
    if (it == entries_.end()) {
        // A placeholder holds no surface and zero bytes, but it counts toward the entry limit.
        entries_.push_front({image.serial(), source, width, height, extend, nullptr, 0});
        trim();
        return nullptr;
    }
    entries_.splice(entries_.begin(), entries_, it);
    // A failed scaling leaves no surface and zero bytes, so the next request tries again.
    if (!it->surface) {
        it->surface = scale(image, source, width, height, extend);
        it->bytes = it->surface ? bytes : 0;
        bytes_ += it->bytes;
        trim();
    }
    return it->surface;
}

void ScaledImageCache::trim() {
    while (!entries_.empty() && (bytes_ > budget_ || entries_.size() > maxEntries_)) {
        bytes_ -= entries_.back().bytes;
        entries_.pop_back();
    }
}

SurfacePtr ScaledImageCache::scale(const Image& image, const Rect& source, int width, int height,
                                   cairo_extend_t extend) {
    SurfacePtr out = adoptSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // The sub-surface confines sampling and the extend mode to the source region, so neighbouring
    // pixels of the image don't bleed in at its edges.
    cairo_surface_t* part = cairo_surface_create_for_rectangle(
        image.surface(), source.x(), source.y(), source.width(), source.height());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    cairo_pattern_set_extend(pattern, extend);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_matrix_t m;
    // Output pixels map back to source pixels: a 200-pixel-wide source scaled to 100 gives a
    // factor of 2.
    cairo_matrix_init_scale(&m, source.width() / width, source.height() / height);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_t* cr = cairo_create(out.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(part);
    cairo_surface_flush(out.get());
    return out;
}

}  // namespace graphics
