#pragma once
// The one place that sets up fonts for measuring and drawing text, shared by
// the graphics text functions and the styled-text engine.
//
// Layout must come out the same on every thread (pages counted in the
// background must match the pages shown), so metrics are never hinted, glyph
// positions are not rounded and the resolution is fixed at 72 dpi: 1 point is
// 1 unit of user space. Pango font maps and contexts are not safe to share
// between threads, so each thread gets its own; they all use one fontconfig
// configuration, which adds the bundle's fonts.conf (family aliases) to the
// system configuration.

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <memory>

#include "platform/graphics/Font.h"

namespace graphics {

struct PangoFontDescriptionDeleter {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, PangoFontDescriptionDeleter>;

struct GObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;

class FontSystem {
  public:
    // This thread's context; valid until the thread ends. Never hand it (or a
    // layout made from it) to another thread.
    static PangoContext* context();
    // A new layout on this thread's context.
    static LayoutPtr newLayout();
    // The process-wide fontconfig configuration (built on first use).
    static FcConfig* fontConfig();
    static FontDescriptionPtr description(const Font& font);
};

}  // namespace graphics
