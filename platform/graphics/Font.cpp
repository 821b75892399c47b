/*
 * Each metric call asks Pango afresh for the metrics of the font's description, through a leased
 * font-system context, and divides Pango units by PANGO_SCALE into points. Each call also works
 * out the other two metrics and drops them.
 */
#include "platform/graphics/Font.h"

#include "platform/graphics/FontSystem.h"

namespace graphics {
namespace {

struct Metrics {
    double ascent = 0;
    double descent = 0;
    double height = 0;
};

Metrics metricsOf(const Font& font) {
    FontDescriptionPtr d = FontSystem::description(font);
    FontSystem::ContextLease lease;
    PangoFontMetrics* m = pango_context_get_metrics(lease.context(), d.get(), nullptr);
    Metrics out{pango_font_metrics_get_ascent(m) / double(PANGO_SCALE),
                pango_font_metrics_get_descent(m) / double(PANGO_SCALE),
                pango_font_metrics_get_height(m) / double(PANGO_SCALE)};
    pango_font_metrics_unref(m);
    // Where Pango reports no positive height, ascent plus descent stands in.
    if (out.height <= 0) out.height = out.ascent + out.descent;
    return out;
}

}  // namespace

double Font::ascender() const {
    return metricsOf(*this).ascent;
}
double Font::descender() const {
    return metricsOf(*this).descent;
}
double Font::lineHeight() const {
    return metricsOf(*this).height;
}

}  // namespace graphics
