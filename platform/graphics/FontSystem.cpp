#include "platform/graphics/FontSystem.h"

#include <pango/pangofc-fontmap.h>

#include <cstdio>
#include <mutex>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"

namespace graphics {
namespace {

FcConfig* buildConfig() {
    FcConfig* config = FcConfigCreate();
    FcConfigParseAndLoad(config, nullptr, FcTrue);  // the system's fonts.conf
    std::string bundleConf = foundation::Sandbox::bundleResources() + "/fonts.conf";
    if (foundation::files::fileExists(bundleConf) &&
        !FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(bundleConf.c_str()),
                              FcFalse)) {
        std::fprintf(stderr, "graphics: cannot read %s\n", bundleConf.c_str());
    }
    FcConfigBuildFonts(config);
    return config;
}

struct ThreadFonts {
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;

    ThreadFonts() {
        map = pango_cairo_font_map_new();
        if (PANGO_IS_FC_FONT_MAP(map)) {
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), FontSystem::fontConfig());
        }
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72);
        context = pango_font_map_create_context(map);
        pango_cairo_context_set_resolution(context, 72);
        pango_context_set_round_glyph_positions(context, FALSE);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_language(context, pango_language_from_string("zh-cn"));
    }
    ~ThreadFonts() {
        g_object_unref(context);
        g_object_unref(map);
    }
};

}  // namespace

FcConfig* FontSystem::fontConfig() {
    static FcConfig* config = buildConfig();  // kept for the life of the process
    return config;
}

PangoContext* FontSystem::context() {
    thread_local ThreadFonts fonts;
    return fonts.context;
}

LayoutPtr FontSystem::newLayout() {
    return LayoutPtr(pango_layout_new(context()));
}

FontDescriptionPtr FontSystem::description(const Font& font) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(
        d, font.family.empty() ? Font::systemFamily() : font.family.c_str());
    pango_font_description_set_absolute_size(d, font.size * PANGO_SCALE);
    pango_font_description_set_weight(d, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return FontDescriptionPtr(d);
}

}  // namespace graphics
