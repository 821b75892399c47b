// CJK and Latin text itemized directly, against pango_itemize.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/graphics/FontSystem.h"
#include "platform/text/DirectItems.h"
#include "platform/text/ParagraphAttributes.h"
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

// Where Pango's itemizer may differ from the engine's rules, and why each
// difference is the engine's to keep; texts that hold one are not compared.
// A combining mark that names a script of its own (U+0484, a Cyrillic
// mark, after a Hangul syllable) stays in the item of the character it
// marks (U+302F, a Hangul tone mark, after an ideograph), as Pango 1.56
// keeps it: Pango before 1.56 sets it apart in an item
// of its own script, where it would be shaped alone, away from its base.
bool acceptedDifference(const std::u32string& text) {
    if (pango_version() >= PANGO_VERSION_ENCODE(1, 56, 0)) return false;
    for (char32_t c : text) {
        const auto type = g_unichar_type(c);
        const auto script = g_unichar_get_script(c);
        if ((type == G_UNICODE_NON_SPACING_MARK || type == G_UNICODE_SPACING_MARK ||
             type == G_UNICODE_ENCLOSING_MARK) &&
            script != G_UNICODE_SCRIPT_INHERITED && script != G_UNICODE_SCRIPT_COMMON)
            return true;
    }
    return false;
}

void freeItems(GList* items) {
    g_list_free_full(items, [](gpointer item) { pango_item_free(static_cast<PangoItem*>(item)); });
}

// The first item where the two differ, described; empty when they agree
// or itemizeDirect does not take the text (then `taken` is false). The
// attributes are those a paragraph is laid out with: the base font and the
// runs' own fonts and languages.
std::string difference(PangoContext* context, const std::string& text,
                       const PangoFontDescription* font, const std::vector<DirectRun>& runs,
                       bool& taken) {
    PangoAttribute* hyphens = noInsertedHyphens();
    GList* ours = itemizeDirect(context, text, font, nullptr, runs, hyphens);
    taken = ours != nullptr;
    PangoAttrList* list = pango_attr_list_new();
    pango_attr_list_insert(list, hyphens);
    std::size_t start = 0;
    for (const DirectRun& run : runs) {
        if (run.font) {
            PangoAttribute* own = pango_attr_font_desc_new(run.font);
            own->start_index = static_cast<guint>(start);
            own->end_index = static_cast<guint>(run.byteEnd);
            pango_attr_list_insert(list, own);
        }
        if (run.language) {
            PangoAttribute* tag = pango_attr_language_new(run.language);
            tag->start_index = static_cast<guint>(start);
            tag->end_index = static_cast<guint>(run.byteEnd);
            pango_attr_list_insert(list, tag);
        }
        start = run.byteEnd;
    }
    PangoAttribute* base = pango_attr_font_desc_new(font);
    base->start_index = 0;
    base->end_index = G_MAXUINT;
    pango_attr_list_insert_before(list, base);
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
// CJK punctuation, fullwidth forms, quotation marks, Latin letters, digits,
// punctuation, spaces, tabs and line separators, in the contexts of the
// reader's languages, in stretches of their own fonts and languages or none,
// some of them spaces and breaks alone: the same items as pango_itemize's.
TEST(DirectItems, AgreeWithPangoItemize) {
    graphics::FontSystem::ContextLease lease;
    // Of the rest of the plane, what a font of the system has: Greek,
    // Cyrillic, Hangul, symbols, box drawing, arrows, shapes...
    auto system = graphics::FontSystem::description(graphics::Font::systemFont(20));
    PangoFontset* fontset = pango_context_load_fontset(lease.context("zh-cn"), system.get(),
                                                       pango_language_from_string("zh-cn"));
    auto inAFont = [fontset](char32_t c) {
        std::pair<gunichar, bool> wanted{c, false};
        pango_fontset_foreach(
            fontset,
            [](PangoFontset*, PangoFont* font, gpointer data) -> gboolean {
                auto* w = static_cast<std::pair<gunichar, bool>*>(data);
                w->second = pango_font_has_char(font, w->first);
                return w->second;
            },
            &wanted);
        return wanted.second;
    };
    std::u32string pool;
    for (char32_t c = 0x0180; c < 0x0000FFFF; ++c) {
        if (!isDirectItemCharacter(c)) continue;
        if ((c < 0x3000 || c > 0x9FFF) && !inAFont(c)) continue;
        // All but the common ideographs, and every 97th of those.
        if (c >= 0x4E00 && c <= 0x9FFF && c % 97 != 0) continue;
        pool += c;
    }
    pool += U"\U00020000\U00020B9F\U0002A6A5";
    pool += U"的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后自以会";
    std::u32string latin;
    for (char32_t c = 0x09; c <= 0x17F; ++c)
        if (isDirectItemCharacter(c)) latin += c;
    latin += U"     \u3000\u00A0\t\u2028";
    // What stands between words where each word is a run of its own (code
    // and emphasis in running text, the lines of a program).
    const std::u32string gaps[] = {U" ",  U"  ",     U"\u2028", U" \u2028",
                                   U"\t", U"\u3000", U"\u2028 "};
    // Paired marks among letters of several scripts: a mark takes the
    // script of the text it stands in, a closing one that of its opening one.
    const std::u32string marks =
        U"()[]{}<>«»‘’“”‹›「」『』（）［］｛｝〈〉《》【】〔〕〖〗〘〙〚〛﹙﹚｟｠｢｣aZ1あア中 ,.";
    g_object_unref(fontset);
    std::mt19937 random(1215);
    const char* contexts[] = {"zh-cn", "ja", "zh-tw"};
    PangoLanguage* languages[] = {
        nullptr, pango_language_from_string("ja"), pango_language_from_string("zh-tw"),
        pango_language_from_string("zh-cn"), pango_language_from_string("en")};
    std::vector<graphics::FontDescriptionPtr> fonts;
    for (const graphics::Font& font :
         {graphics::Font::systemFont(20), graphics::Font::boldSystemFont(17),
          graphics::Font::italicSystemFont(24),
          graphics::Font{"Noto Serif CJK SC", 20, false, false},
          graphics::Font{"Times New Roman", 18, false, true},
          graphics::Font{"monospace", 16, false, false}, graphics::Font{"serif", 20, true, false}})
        fonts.push_back(graphics::FontSystem::description(font));
    int taken = 0, texts = 0, takenGaps = 0, gapTexts = 0, accepted = 0;
    for (const char* contextLanguage : contexts) {
        PangoContext* context = lease.context(contextLanguage);
        for (int round = 0; round < 2500; ++round) {
            // Latin text, CJK text, both, words and gaps in runs of their
            // own, or paired marks.
            const int mix = round % 5;
            std::u32string text;
            std::vector<std::size_t> cuts;  // where the words and gaps end
            const int length = 1 + static_cast<int>(random() % 30);
            for (int i = 0; i < length; ++i) {
                const bool fromLatin = mix == 0 || (mix >= 2 && random() % 2);
                if (mix == 4)
                    text += marks[random() % marks.size()];
                else
                    text +=
                        fromLatin ? latin[random() % latin.size()] : pool[random() % pool.size()];
                if (mix == 3 && random() % 3 == 0) {
                    cuts.push_back(utf8(text).size());
                    text += gaps[random() % std::size(gaps)];
                    cuts.push_back(utf8(text).size());
                }
            }
            const std::string bytes = utf8(text);
            if (cuts.empty() || cuts.back() != bytes.size()) cuts.push_back(bytes.size());
            // Up to four stretches (or the words and gaps), each with or
            // without a font and a language of its own; neighbours with
            // neither are one.
            std::vector<DirectRun> runs;
            std::size_t at = 0;
            const int stretches =
                mix == 3 ? static_cast<int>(cuts.size()) : 1 + static_cast<int>(random() % 4);
            for (int k = 0; k < stretches && at < bytes.size(); ++k) {
                std::size_t end = mix == 3             ? cuts[static_cast<std::size_t>(k)]
                                  : k + 1 == stretches ? bytes.size()
                                                       : at + 1 + random() % (bytes.size() - at);
                while (end < bytes.size() && (bytes[end] & 0xC0) == 0x80) ++end;
                const PangoFontDescription* own =
                    random() % 2 ? fonts[random() % fonts.size()].get() : nullptr;
                PangoLanguage* language = languages[random() % std::size(languages)];
                if (!own && !language && !runs.empty() && !runs.back().font &&
                    !runs.back().language)
                    runs.back().byteEnd = end;
                else
                    runs.push_back({end, own, language});
                at = end;
            }
            bool took = false;
            const std::string fault =
                difference(context, bytes, fonts[random() % fonts.size()].get(), runs, took);
            if (acceptedDifference(text)) {
                ++accepted;
                continue;
            }
            ASSERT_EQ(fault, "") << contextLanguage << ", " << runs.size() << " runs";
            taken += took;
            takenGaps += mix == 3 && took;
            gapTexts += mix == 3;
            ++texts;
        }
    }
    // The accepted differences are rare enough not to hide others.
    EXPECT_LT(accepted, texts / 20);
    // Only text with a character no font has is left to Pango (the pool
    // holds many rare ones).
    EXPECT_GT(taken, texts / 2);
    // Gaps alone in a run of their own are set in the font that has a space.
    EXPECT_GT(takenGaps, gapTexts * 3 / 4);
}

// Marks nested deeper than the direct way follows are left to pango_itemize;
// those it follows come out as pango_itemize gives them.
TEST(DirectItems, LeavesDeeplyNestedMarksToPango) {
    graphics::FontSystem::ContextLease lease;
    auto font = graphics::FontSystem::description(graphics::Font::systemFont(20));
    for (int depth : {10, 64, 65, 200}) {
        SCOPED_TRACE(depth);
        const std::string text =
            utf8(std::u32string(depth, U'「') + U"あa中" + std::u32string(depth, U'」') + U"アb");
        bool taken = false;
        EXPECT_EQ(difference(lease.context("ja"), text, font.get(),
                             {{text.size(), nullptr, nullptr}}, taken),
                  "");
        EXPECT_EQ(taken, depth <= 64);
    }
}

// Text beyond CJK and Latin that a system font has is itemized directly, as
// pango_itemize itemizes it; what needs Pango's own handling is left to it.
TEST(DirectItems, TakesWhatAFontHasWhateverItsBlock) {
    const struct {
        const char* what;
        const char* text;
        bool taken;
    } cases[] = {
        {"a table drawn in box characters", "┌──┬──┐\u2028│表│格│\u2028└──┴──┘", true},
        {"arrows and shapes in Chinese text", "配置→构建⇒安装：■完成□未完成●○◆▲★※", true},
        {"Greek, Cyrillic and Hangul", "λόγος язык 한국어 中文", true},
        {"combining accents", "cafe\u0301 re\u0301sume\u0301 中文", true},
        {"a soft hyphen", "hy\u00ADphen", false},
        {"a zero-width joiner", "a\u200Db", false},
        {"an emoji", "好\u231A", false},
        {"a variation selector", "☺\uFE0F", false},
        {"Hebrew", "中\u05E9\u05DC\u05D5\u05DD", false},
    };
    graphics::FontSystem::ContextLease lease;
    auto font = graphics::FontSystem::description(graphics::Font::systemFont(20));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = c.text;
        bool direct = true;
        for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p))
            direct = direct && isDirectItemCharacter(g_utf8_get_char(p));
        EXPECT_EQ(direct, c.taken);
        if (!direct) continue;
        bool taken = false;
        EXPECT_EQ(difference(lease.context("zh-cn"), text, font.get(),
                             {{text.size(), nullptr, nullptr}}, taken),
                  "");
        EXPECT_TRUE(taken);
    }
}

// A combining mark goes in the item of the character it marks, whatever
// script it names, so that the two are shaped together: the same items with
// every Pango release.
TEST(DirectItems, CombiningMarksStayWithWhatTheyMark) {
    const struct {
        const char* text;
        std::vector<std::pair<std::string, PangoScript>> items;
    } cases[] = {
        {"한\u0484", {{"한\u0484", PANGO_SCRIPT_HANGUL}}},
        {"中\u0484文", {{"中\u0484文", PANGO_SCRIPT_HAN}}},
        {"中\u302F文", {{"中\u302F文", PANGO_SCRIPT_HAN}}},
        {"ab\u0483c", {{"ab\u0483c", PANGO_SCRIPT_LATIN}}},
        {"cafe\u0301", {{"cafe\u0301", PANGO_SCRIPT_LATIN}}},
        // Its own script's letters are another item.
        {"中\u0484я", {{"中\u0484", PANGO_SCRIPT_HAN}, {"я", PANGO_SCRIPT_CYRILLIC}}},
    };
    graphics::FontSystem::ContextLease lease;
    auto font = graphics::FontSystem::description(graphics::Font::systemFont(20));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        GList* items = itemizeDirect(lease.context("zh-cn"), text, font.get(), nullptr,
                                     {{text.size(), nullptr, nullptr}}, nullptr);
        ASSERT_NE(items, nullptr) << "no font has the text";
        std::vector<std::pair<std::string, PangoScript>> found;
        for (GList* l = items; l; l = l->next) {
            auto* item = static_cast<PangoItem*>(l->data);
            const std::string piece = text.substr(item->offset, item->length);
            // Items that differ only in font are one here.
            if (!found.empty() && found.back().second == item->analysis.script)
                found.back().first += piece;
            else
                found.emplace_back(piece, static_cast<PangoScript>(item->analysis.script));
        }
        freeItems(items);
        EXPECT_EQ(found, c.items);
    }
}
