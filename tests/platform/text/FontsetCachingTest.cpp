// The font map that caches fontset look-ups: text itemized on it, the first
// time and again from its table, gets the fonts Pango's own font map gives;
// and its table is handed from thread to thread with the leases.

#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/FontSystem.h"
#include "platform/graphics/FontsetCaching.h"

namespace {

struct Paragraph {
    const char* language;  // of the context
    const char* text;
    const char* boldText;  // a part set in bold, larger, if any
};

// Mixed scripts, languages that choose other CJK faces, characters some
// fonts lack, emoji (the itemizer asks for an "emoji" family) and
// variation selectors.
const Paragraph kParagraphs[] = {
    {"zh-cn", "Debian 是一个自由的操作系统（OS），提供 59000 多个软件包。", "自由"},
    {"zh-tw", "這是 Linux 核心的說明，“引號”與『括號』。", "Linux"},
    {"ja", "Debian プロジェクトの歴史：1993 年に Ian Murdock が始めた。", "プロジェクト"},
    {"ja", "ｶﾀｶﾅ と ひらがな、漢字…そして ASCII text, 12.5%.", nullptr},
    {"ko", "한국어 텍스트와 English words 섞어서.", "English"},
    {"en", "Café — naïve “quotes” ½ © Ελληνικά русский ĳ ǅ", "naïve"},
    {"en", "Emoji 😀 and ✌️ with 表情 🇯🇵 flags", "✌️"},
    {"ja", "葛󠄀城市と辻󠄀の字", nullptr},
    {"zh-cn", "数学 ∑ x² ≤ ∞ ⊂ ℝ，箭头 → ← ↔", "∑"},
};

struct ItemFont {
    int offset;
    int length;
    std::string font;
    std::string language;
    int script;

    bool operator==(const ItemFont&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ItemFont& item) {
    return out << item.offset << "+" << item.length << " " << item.font << " [" << item.language
               << "] script " << item.script;
}

PangoContext* contextOn(PangoFontMap* map, const char* language) {
    if (PANGO_IS_FC_FONT_MAP(map))
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), graphics::FontSystem::fontConfig());
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72.0);
    PangoContext* context = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(context, 72.0);
    pango_context_set_language(context, pango_language_from_string(language));
    return context;
}

std::vector<ItemFont> itemize(PangoContext* context, const Paragraph& paragraph) {
    const std::string text = paragraph.text;
    PangoAttrList* attributes = pango_attr_list_new();
    auto base = graphics::FontSystem::description("", 20, false, false);
    pango_attr_list_insert(attributes, pango_attr_font_desc_new(base.get()));
    if (paragraph.boldText) {
        auto bold = graphics::FontSystem::description("", 26, true, false);
        PangoAttribute* attribute = pango_attr_font_desc_new(bold.get());
        attribute->start_index = static_cast<guint>(text.find(paragraph.boldText));
        attribute->end_index =
            static_cast<guint>(attribute->start_index + std::string(paragraph.boldText).size());
        pango_attr_list_insert(attributes, attribute);
    }
    GList* items =
        pango_itemize(context, text.data(), 0, static_cast<int>(text.size()), attributes, nullptr);
    std::vector<ItemFont> out;
    for (GList* l = items; l; l = l->next) {
        auto* item = static_cast<PangoItem*>(l->data);
        std::string font;
        if (item->analysis.font) {
            PangoFontDescription* described = pango_font_describe(item->analysis.font);
            char* name = pango_font_description_to_string(described);
            font = name;
            g_free(name);
            pango_font_description_free(described);
        }
        out.push_back({item->offset, item->length, font,
                       pango_language_to_string(item->analysis.language),
                       static_cast<int>(item->analysis.script)});
        pango_item_free(item);
    }
    g_list_free(items);
    pango_attr_list_unref(attributes);
    return out;
}

}  // namespace

TEST(FontsetCaching, ChoosesTheFontsPangoChooses) {
    // With this machine's Pango the font map type can be subclassed.
    ASSERT_TRUE(graphics::cachesFontsets());
    PangoFontMap* plainMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    PangoFontMap* cachingMap = graphics::newFontsetCachingFontMap();
    EXPECT_TRUE(g_type_is_a(G_OBJECT_TYPE(cachingMap), G_OBJECT_TYPE(plainMap)));
    for (int pass = 0; pass < 2; ++pass) {
        for (const Paragraph& paragraph : kParagraphs) {
            PangoContext* plain = contextOn(plainMap, paragraph.language);
            PangoContext* caching = contextOn(cachingMap, paragraph.language);
            EXPECT_EQ(itemize(plain, paragraph), itemize(caching, paragraph))
                << paragraph.text << " (pass " << pass << ")";
            g_object_unref(plain);
            g_object_unref(caching);
        }
    }
    EXPECT_GT(graphics::cachedFontsetCount(cachingMap), 0u);
    EXPECT_EQ(graphics::cachedFontsetCount(plainMap), 0u);
    g_object_unref(cachingMap);
    g_object_unref(plainMap);
}

// Threads taking turns at the pool's font maps, as the page-count threads
// do: each finds in a table the fontsets another thread stored.
TEST(FontsetCaching, LeasedFromThreadToThread) {
    auto work = [](std::vector<std::vector<ItemFont>>& out) {
        for (int round = 0; round < 20; ++round) {
            graphics::FontSystem::ContextLease lease;
            for (const Paragraph& paragraph : kParagraphs)
                out.push_back(itemize(lease.context(paragraph.language), paragraph));
        }
    };
    std::vector<std::vector<ItemFont>> a, b;
    std::thread first(work, std::ref(a));
    std::thread second(work, std::ref(b));
    first.join();
    second.join();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << kParagraphs[i % std::size(kParagraphs)].text;
}
