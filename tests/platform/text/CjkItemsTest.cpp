// CJK text itemized directly, against pango_itemize.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/graphics/FontSystem.h"
#include "platform/text/CjkItems.h"
#include "tests/platform/text/TextTestSupport.h"

using namespace text;
using texttest::utf8;

namespace {

std::string describe(const PangoItem* item, const std::string& text) {
    char* font = nullptr;
    if (item->analysis.font) {
        PangoFontDescription* d = pango_font_describe(item->analysis.font);
        font = pango_font_description_to_string(d);
        pango_font_description_free(d);
    }
    std::string out =
        "\"" + text.substr(item->offset, item->length) + "\" " + std::to_string(item->num_chars) +
        " chars, script " + std::to_string(item->analysis.script) + ", " +
        pango_language_to_string(item->analysis.language) + ", " + (font ? font : "no font") +
        ", gravity " + std::to_string(item->analysis.gravity) + ", flags " +
        std::to_string(item->analysis.flags) + ", " +
        std::to_string(g_slist_length(item->analysis.extra_attrs)) + " attributes";
    g_free(font);
    return out;
}

bool sameAttributes(GSList* a, GSList* b) {
    for (; a && b; a = a->next, b = b->next) {
        auto* x = static_cast<PangoAttribute*>(a->data);
        auto* y = static_cast<PangoAttribute*>(b->data);
        if (!pango_attribute_equal(x, y) || x->start_index != y->start_index ||
            x->end_index != y->end_index)
            return false;
    }
    return !a && !b;
}

// Pango keeps an item's character offset in a flag of its own.
constexpr int kPrivateFlags = 1 << 7;

bool same(const PangoItem* a, const PangoItem* b) {
    return a->offset == b->offset && a->length == b->length && a->num_chars == b->num_chars &&
           a->analysis.font == b->analysis.font && a->analysis.level == b->analysis.level &&
           a->analysis.gravity == b->analysis.gravity &&
           (a->analysis.flags & ~kPrivateFlags) == (b->analysis.flags & ~kPrivateFlags) &&
           a->analysis.script == b->analysis.script &&
           a->analysis.language == b->analysis.language &&
           sameAttributes(a->analysis.extra_attrs, b->analysis.extra_attrs);
}

void freeItems(GList* items) {
    g_list_free_full(items, [](gpointer item) { pango_item_free(static_cast<PangoItem*>(item)); });
}

// The first item where the two differ, described; empty when they agree
// or itemizeCjk does not take the text (then `taken` is false).
std::string difference(PangoContext* context, const std::string& text,
                       const PangoFontDescription* font, PangoLanguage* language, bool& taken) {
    PangoAttribute* hyphens = pango_attr_insert_hyphens_new(FALSE);
    hyphens->start_index = 0;
    hyphens->end_index = G_MAXUINT;
    GList* ours = itemizeCjk(context, text, font, language, hyphens);
    taken = ours != nullptr;
    // The attributes a paragraph in one font and language is laid out with.
    PangoAttrList* list = pango_attr_list_new();
    pango_attr_list_insert(list, hyphens);
    PangoAttribute* base = pango_attr_font_desc_new(font);
    base->start_index = 0;
    base->end_index = G_MAXUINT;
    pango_attr_list_insert_before(list, base);
    if (language) {
        PangoAttribute* tag = pango_attr_language_new(language);
        tag->start_index = 0;
        tag->end_index = static_cast<guint>(text.size());
        pango_attr_list_insert(list, tag);
    }
    GList* pangos = pango_itemize_with_base_dir(context, PANGO_DIRECTION_LTR, text.data(), 0,
                                                static_cast<int>(text.size()), list, nullptr);
    pango_attr_list_unref(list);
    std::string out;
    if (ours) {
        GList* a = ours;
        GList* b = pangos;
        for (; a && b && out.empty(); a = a->next, b = b->next) {
            auto* x = static_cast<PangoItem*>(a->data);
            auto* y = static_cast<PangoItem*>(b->data);
            if (!same(x, y)) out = "ours " + describe(x, text) + "; pango " + describe(y, text);
        }
        if (out.empty() && (a || b)) out = a ? "ours has more items" : "pango has more items";
        if (!out.empty()) out += " in \"" + text + "\"";
    }
    freeItems(ours);
    freeItems(pangos);
    return out;
}

}  // namespace

// Random runs of ideographs (common, rare and compatibility ones), kana,
// CJK punctuation, fullwidth forms and quotation marks, in the contexts of
// the reader's languages, with and without a language of their own, in
// upright, bold and italic faces: the same items as pango_itemize's.
TEST(CjkItems, AgreeWithPangoItemize) {
    std::u32string pool;
    for (char32_t c = 0x2010; c < 0x0000FFFF; ++c) {
        if (!isCjkItemCharacter(c)) continue;
        // All but the common ideographs, and every 97th of those.
        if (c >= 0x4E00 && c <= 0x9FFF && c % 97 != 0) continue;
        pool += c;
    }
    pool += U"\U00020000\U00020B9F\U0002A6A5";
    pool += U"的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后自以会";
    std::mt19937 random(1215);
    graphics::FontSystem::ContextLease lease;
    const char* contexts[] = {"zh-cn", "ja", "zh-tw"};
    const char* languages[] = {nullptr, "ja", "zh-tw", "zh-cn"};
    const graphics::Font fonts[] = {graphics::Font::systemFont(20),
                                    graphics::Font::boldSystemFont(17),
                                    graphics::Font::italicSystemFont(24),
                                    {"Noto Serif CJK SC", 20, false, false}};
    int taken = 0, texts = 0;
    for (const char* contextLanguage : contexts) {
        PangoContext* context = lease.context(contextLanguage);
        for (const char* languageTag : languages) {
            PangoLanguage* language =
                languageTag ? pango_language_from_string(languageTag) : nullptr;
            for (const auto& font : fonts) {
                auto description = graphics::FontSystem::description(font);
                for (int round = 0; round < 60; ++round) {
                    std::u32string text;
                    const int length = 1 + static_cast<int>(random() % 30);
                    for (int i = 0; i < length; ++i) text += pool[random() % pool.size()];
                    bool took = false;
                    const std::string fault =
                        difference(context, utf8(text), description.get(), language, took);
                    ASSERT_EQ(fault, "")
                        << contextLanguage << " " << (languageTag ? languageTag : "-");
                    taken += took;
                    ++texts;
                }
            }
        }
    }
    // Only text with a character no font has is left to Pango (the pool
    // holds many rare ones).
    EXPECT_GT(taken, texts / 2);
}
