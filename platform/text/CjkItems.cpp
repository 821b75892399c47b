#include "platform/text/CjkItems.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace text {

bool isCjkItemCharacter(gunichar c) {
    if (c >= 0x4E00 && c <= 0x9FFF) return true;  // the common ideographs first
    return (c >= 0x3001 && c <= 0x30FF && c != 0x3030 && c != 0x303D) ||  // punctuation, kana
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
           (c >= 0xFF01 && c <= 0xFF60) ||  // fullwidth forms
           (c >= 0x2010 && c <= 0x2027) ||  // dashes, quotation marks, ellipses
           (c >= 0x20000 && c <= 0x3FFFF);
}

namespace {

struct FirstCovering {
    gunichar character;
    PangoFont* font;
};

// Which characters of the Basic Multilingual Plane a font has, for its
// language, from its coverage, worked out a block of 256 characters at a
// time as the text reaches it and kept on the font object: asking for each
// character of a paragraph costs a search of the font's character set each
// time. A font object belongs to one font map, which one thread uses at a
// time.
class PlaneCoverage {
  public:
    PlaneCoverage(PangoFont* font, PangoLanguage* language)
        : language_(language), coverage_(pango_font_get_coverage(font, language)) {}
    ~PlaneCoverage() { pango_coverage_unref(coverage_); }
    PlaneCoverage(const PlaneCoverage&) = delete;
    PlaneCoverage& operator=(const PlaneCoverage&) = delete;

    PangoLanguage* language() const { return language_; }
    bool has(gunichar c) {
        const std::size_t block = c >> 8;
        if (!(known_[block >> 6] >> (block & 63) & 1)) {
            for (gunichar k = c & ~0xFFu; k <= (c | 0xFFu); ++k) {
                if (pango_coverage_get(coverage_, static_cast<int>(k)) != PANGO_COVERAGE_NONE)
                    bits_[k >> 6] |= std::uint64_t{1} << (k & 63);
            }
            known_[block >> 6] |= std::uint64_t{1} << (block & 63);
        }
        return bits_[c >> 6] >> (c & 63) & 1;
    }

    static PlaneCoverage& of(PangoFont* font, PangoLanguage* language) {
        static GQuark quark = g_quark_from_static_string("zt-plane-coverage");
        using Known = std::vector<std::unique_ptr<PlaneCoverage>>;
        auto* known = static_cast<Known*>(g_object_get_qdata(G_OBJECT(font), quark));
        if (!known) {
            known = new Known;
            g_object_set_qdata_full(G_OBJECT(font), quark, known,
                                    [](gpointer data) { delete static_cast<Known*>(data); });
        }
        for (const auto& coverage : *known)
            if (coverage->language() == language) return *coverage;
        known->push_back(std::make_unique<PlaneCoverage>(font, language));
        return *known->back();
    }

  private:
    PangoLanguage* language_;
    PangoCoverage* coverage_;
    std::array<std::uint64_t, 0x10000 / 256 / 64> known_{};  // blocks worked out
    std::array<std::uint64_t, 0x10000 / 64> bits_{};
};

PangoLanguage* derivedLanguage(PangoLanguage* language, PangoScript script) {
    if (language && pango_language_includes_script(language, script)) return language;
    PangoLanguage* sample = pango_script_get_sample_language(script);
    return sample ? sample : pango_language_from_string("xx");
}

}  // namespace

GList* itemizeCjk(PangoContext* context, std::string_view text, const PangoFontDescription* font,
                  PangoLanguage* language, const PangoAttribute* extraAttribute) {
    PangoFontDescription* description =
        pango_font_description_copy(pango_context_get_font_description(context));
    pango_font_description_merge(description, font, TRUE);
    if (!language) language = pango_context_get_language(context);
    PangoFontMap* map = pango_context_get_font_map(context);
    GList* items = nullptr;
    bool covered = true;
    PangoScriptIter* scripts = pango_script_iter_new(text.data(), static_cast<int>(text.size()));
    do {
        const char* start = nullptr;
        const char* end = nullptr;
        PangoScript script = PANGO_SCRIPT_COMMON;
        pango_script_iter_get_range(scripts, &start, &end, &script);
        PangoLanguage* derived = derivedLanguage(language, script);
        PangoFontset* fontset = pango_font_map_load_fontset(map, context, description, derived);
        // The fontset's first font, which has almost every character of such
        // text: the first font that has a character is looked for past it
        // only where it lacks one.
        PangoFont* primary = nullptr;
        if (fontset) {
            pango_fontset_foreach(
                fontset,
                [](PangoFontset*, PangoFont* candidate, gpointer data) -> gboolean {
                    *static_cast<PangoFont**>(data) = candidate;
                    return candidate != nullptr;
                },
                &primary);
        }
        // Asked of the font object, whether it has a character is a lookup
        // of its character set by file name each time.
        PlaneCoverage* plane = primary ? &PlaneCoverage::of(primary, derived) : nullptr;
        PangoItem* item = nullptr;
        for (const char* p = start; p < end && covered; p = g_utf8_next_char(p)) {
            const gunichar c = g_utf8_get_char(p);
            PangoFont* found = nullptr;
            if (plane && (c < 0x10000 ? plane->has(c) : pango_font_has_char(primary, c))) {
                found = primary;
            } else if (fontset) {
                FirstCovering first{c, nullptr};
                pango_fontset_foreach(
                    fontset,
                    [](PangoFontset*, PangoFont* candidate, gpointer data) -> gboolean {
                        auto* wanted = static_cast<FirstCovering*>(data);
                        if (!candidate || !pango_font_has_char(candidate, wanted->character))
                            return FALSE;
                        wanted->font = candidate;
                        return TRUE;
                    },
                    &first);
                found = first.font;
            }
            if (!found) {
                covered = false;
                break;
            }
            if (item && item->analysis.font == found) {
                ++item->num_chars;
                continue;
            }
            if (item) item->length = static_cast<int>(p - text.data()) - item->offset;
            item = pango_item_new();
            item->offset = static_cast<int>(p - text.data());
            item->num_chars = 1;
            item->analysis.font = PANGO_FONT(g_object_ref(found));
            item->analysis.level = 0;
            item->analysis.gravity = PANGO_GRAVITY_SOUTH;
            item->analysis.script = static_cast<guint8>(script);
            item->analysis.language = derived;
            if (extraAttribute)
                item->analysis.extra_attrs =
                    g_slist_prepend(nullptr, pango_attribute_copy(extraAttribute));
            items = g_list_prepend(items, item);
        }
        if (item) item->length = static_cast<int>(end - text.data()) - item->offset;
        if (fontset) g_object_unref(fontset);
    } while (covered && pango_script_iter_next(scripts));
    pango_script_iter_free(scripts);
    pango_font_description_free(description);
    if (!covered) {
        g_list_free_full(items,
                         [](gpointer item) { pango_item_free(static_cast<PangoItem*>(item)); });
        return nullptr;
    }
    return g_list_reverse(items);
}

}  // namespace text
