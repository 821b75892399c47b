// Shaping with HarfBuzz directly gives what Pango's shaper gives, glyph for
// glyph, and leaves to Pango what only Pango shapes.

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "platform/graphics/FontSystem.h"
#include "platform/text/HarfBuzzShaping.h"

using namespace text;

namespace {

struct Item {
    std::string text;
    bool direct = false;  // shaped without Pango
    std::string difference;
};

std::string describe(const std::vector<PangoGlyphInfo>& glyphs, const std::vector<int>& clusters) {
    std::string out;
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        const PangoGlyphInfo& i = glyphs[g];
        out += std::to_string(i.glyph) + "@" + std::to_string(clusters[g]) + " w" +
               std::to_string(i.geometry.width) + " x" + std::to_string(i.geometry.x_offset) +
               " y" + std::to_string(i.geometry.y_offset) +
               (i.attr.is_cluster_start ? " start" : "") + (i.attr.is_color ? " colour" : "") +
               "; ";
    }
    return out;
}

// Each item of `text`, itemized in `font` for `language`, shaped both ways
// with the whole text as context.
std::vector<Item> shapeBothWays(const std::string& text, const char* language, const char* font) {
    // A context of the engine's font map and options, in a font of our own.
    graphics::FontSystem::ContextLease lease;
    PangoContext* engine = lease.context(language);
    PangoContext* context = pango_font_map_create_context(pango_context_get_font_map(engine));
    pango_cairo_context_set_font_options(context, pango_cairo_context_get_font_options(engine));
    pango_context_set_round_glyph_positions(context,
                                            pango_context_get_round_glyph_positions(engine));
    pango_context_set_language(context, pango_context_get_language(engine));
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_context_set_font_description(context, description);
    pango_font_description_free(description);
    PangoAttrList* attributes = pango_attr_list_new();
    GList* items =
        pango_itemize(context, text.data(), 0, static_cast<int>(text.size()), attributes, nullptr);
    std::vector<Item> out;
    for (GList* l = items; l; l = l->next) {
        auto* pangoItem = static_cast<PangoItem*>(l->data);
        std::string_view run(text.data() + pangoItem->offset, pangoItem->length);
        PangoGlyphString* pango = pango_glyph_string_new();
        pango_shape_with_flags(run.data(), static_cast<int>(run.size()), text.data(),
                               static_cast<int>(text.size()), &pangoItem->analysis, pango,
                               PANGO_SHAPE_NONE);
        std::vector<PangoGlyphInfo> glyphs;
        std::vector<int> clusters;
        Item item{std::string(run), false, {}};
        item.direct = shapeWithHarfBuzz(run, text, pangoItem->analysis, glyphs, clusters);
        if (item.direct) {
            std::string expected = describe(
                std::vector<PangoGlyphInfo>(pango->glyphs, pango->glyphs + pango->num_glyphs),
                std::vector<int>(pango->log_clusters, pango->log_clusters + pango->num_glyphs));
            std::string actual = describe(glyphs, clusters);
            if (expected != actual) item.difference = "Pango: " + expected + "\nours:  " + actual;
        } else if (!glyphs.empty() || !clusters.empty()) {
            item.difference = "refused, but left glyphs behind";
        }
        pango_glyph_string_free(pango);
        pango_item_free(pangoItem);
        out.push_back(item);
    }
    g_list_free(items);
    pango_attr_list_unref(attributes);
    g_object_unref(context);
    return out;
}

}  // namespace

TEST(HarfBuzzShaping, GivesPangosGlyphsInEveryFont) {
    struct Case {
        const char* text;
        const char* language;
    };
    // Kerning, ligatures, marks, ignorables and spaces of other widths; with
    // text around each as the context.
    const Case cases[] = {
        {"AVATAR Wave office affluent ffi fl", "en"},
        {"“Quoted,” she said — 1.0.1-1 (x86_64) 3½ ½", "en"},
        {"cafe\u0301 na\u00EFve e\u0301\u0300 A\u030A", "en"},  // combining marks
        {"co\u00ADop a\u200Db zero\u200Bwidth", "en"},  // soft hyphen, joiner, zero width space
        {"em\u2003space thin\u2009space", "en"},
        {"中文排版，标点符号「引号」。《书名》——破折号……", "zh-cn"},
        {"ソフトウェアの「説明」です。", "ja"},
        {"한국어 문장입니다.", "ko"},
        {"第1章 Debian 12 的软件包", "zh-cn"},
    };
    const char* fonts[] = {"Serif 20", "Sans 13.5", "Monospace Bold 9", "Serif Italic 31"};
    for (const char* font : fonts) {
        for (const Case& c : cases) {
            for (const Item& item : shapeBothWays(c.text, c.language, font)) {
                SCOPED_TRACE(std::string(font) + " | " + item.text);
                EXPECT_EQ(item.difference, "");
            }
        }
    }
    // Latin and CJK text is shaped without Pango.
    for (const char* text : {"office", "中文排版", "ソフトウェア"}) {
        for (const Item& item : shapeBothWays(text, "zh-cn", "Serif 20")) {
            EXPECT_TRUE(item.direct) << item.text;
        }
    }
}

// What Pango's shaper treats apart is left to it: a character the font has
// no glyph for, right-to-left and vertical text.
TEST(HarfBuzzShaping, LeavesToPangoWhatOnlyItShapes) {
    graphics::FontSystem::ContextLease lease;
    PangoContext* context = lease.context("en");
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans 20");
    PangoFont* font = pango_context_load_font(context, description);
    pango_font_description_free(description);
    ASSERT_NE(font, nullptr);
    struct Case {
        const char* what;
        std::string text;
        int level;
        PangoGravity gravity;
        bool direct;
    };
    // U+E000 is private use: no font of the system maps it.
    const Case cases[] = {
        {"plain Latin", "Latin", 0, PANGO_GRAVITY_SOUTH, true},
        {"a character without a glyph", "a\uE000z", 0, PANGO_GRAVITY_SOUTH, false},
        {"right to left", "Latin", 1, PANGO_GRAVITY_SOUTH, false},
        {"vertical", "Latin", 0, PANGO_GRAVITY_EAST, false},
    };
    for (const Case& c : cases) {
        PangoAnalysis analysis{};
        analysis.font = font;
        analysis.level = static_cast<guint8>(c.level);
        analysis.gravity = static_cast<guint8>(c.gravity);
        analysis.script = PANGO_SCRIPT_LATIN;
        analysis.language = pango_language_from_string("en");
        std::vector<PangoGlyphInfo> glyphs;
        std::vector<int> clusters;
        EXPECT_EQ(shapeWithHarfBuzz(c.text, c.text, analysis, glyphs, clusters), c.direct)
            << c.what;
        EXPECT_EQ(glyphs.empty(), !c.direct) << c.what;
    }
    g_object_unref(font);
}
