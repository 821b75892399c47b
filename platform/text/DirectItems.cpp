#include "platform/text/DirectItems.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace text {

namespace {

// Characters Pango's itemizer sets as emoji where they stand alone: those
// shown as emoji by default and the bases of skin tones (emoji-data's
// Emoji_Presentation and Emoji_Modifier_Base), outside the planes of
// pictographs.
bool isEmojiByDefault(gunichar c) {
    if (c < 0x231A || c > 0x2B55) return false;
    static constexpr gunichar kRanges[][2] = {
        {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
        {0x2614, 0x2615}, {0x261D, 0x261D}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693},
        {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE},
        {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26F9, 0x26FA},
        {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270D}, {0x2728, 0x2728}, {0x274C, 0x274C},
        {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0},
        {0x27BF, 0x27BF}, {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}};
    for (const auto& range : kRanges) {
        if (c < range[0]) return false;
        if (c <= range[1]) return true;
    }
    return false;
}

// Beyond the common characters: anything a font is chosen for one character
// at a time, left to right, in simple clusters.
__attribute__((noinline)) bool isOtherDirectCharacter(gunichar c) {
    // Scripts set right to left, shaped in clusters or broken into words by
    // dictionary; Hangul jamo that compose; pictographs and emoji, which
    // Pango's itemizer sets apart, and the selectors and keycap that make
    // a character one; none of these chooses a font a character at a time.
    if ((c >= 0x0590 && c <= 0x109F) || (c >= 0x1100 && c <= 0x11FF) ||
        (c >= 0x1700 && c <= 0x1CFF) || (c >= 0xA800 && c <= 0xABFF) ||
        (c >= 0xD7B0 && c <= 0xD7FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
        (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x11FFF) ||
        (c >= 0x1E800 && c <= 0x1FFFF) || c > 0x3FFFF || isEmojiByDefault(c) ||
        (c >= 0xFE00 && c <= 0xFE0F) || c == 0x20E3)
        return false;
    // The halfwidth sound marks are letters that join the kana before them
    // as marks do, which the table of pair answers cannot tell.
    if (c == 0xFF9E || c == 0xFF9F) return false;
    switch (g_unichar_type(c)) {
        // Controls, formatting characters (the soft hyphen among them) and
        // the separators Pango handles itself choose no font; unassigned
        // and private characters stay with Pango too.
        case G_UNICODE_CONTROL:
        case G_UNICODE_FORMAT:
        case G_UNICODE_UNASSIGNED:
        case G_UNICODE_PRIVATE_USE:
        case G_UNICODE_SURROGATE:
        case G_UNICODE_LINE_SEPARATOR:
        case G_UNICODE_PARAGRAPH_SEPARATOR:
            return false;
        case G_UNICODE_SPACE_SEPARATOR:
            return isSpaceSeparator(c);
        default:
            return true;
    }
}

}  // namespace

bool isDirectItemCharacter(gunichar c) {
    if (c >= 0x20 && c <= 0x7E) return true;
    if (c >= 0x4E00 && c <= 0x9FFF) return true;  // the common ideographs
    // Arrows, box drawing, block elements and geometric shapes, all but two
    // shapes shown as emoji.
    if ((c >= 0x2190 && c <= 0x21FF) || (c >= 0x2500 && c <= 0x25FC)) return true;
    if (c == '\t' || c == 0x2028) return true;  // tab, line separator
    return c >= 0xA0 && isOtherDirectCharacter(c);
}

namespace {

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
        if (!(known_[block >> 6] >> (block & 63) & 1)) learn(c);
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
    // Works out the block of 256 characters that holds `c`.
    __attribute__((noinline)) void learn(gunichar c) {
        for (gunichar k = c & ~0xFFu; k <= (c | 0xFFu); ++k) {
            if (pango_coverage_get(coverage_, static_cast<int>(k)) != PANGO_COVERAGE_NONE)
                bits_[k >> 6] |= std::uint64_t{1} << (k & 63);
        }
        const std::size_t block = c >> 8;
        known_[block >> 6] |= std::uint64_t{1} << (block & 63);
    }

    PangoLanguage* language_;
    PangoCoverage* coverage_;
    std::array<std::uint64_t, 0x10000 / 256 / 64> known_{};  // blocks worked out
    std::array<std::uint64_t, 0x10000 / 64> bits_{};
};

// The font of a fontset that has a character, and its place in the
// fontset: the first font's coverage read from a bitmap, the others' answers
// kept, as a fontset of Pango keeps them. Kept on the fontset.
class FontsetFonts {
  public:
    explicit FontsetFonts(PangoFontset* fontset, PangoLanguage* language) : fontset_(fontset) {
        pango_fontset_foreach(
            fontset,
            [](PangoFontset*, PangoFont* candidate, gpointer data) -> gboolean {
                *static_cast<PangoFont**>(data) = candidate;
                return candidate != nullptr;
            },
            &primary_);
        if (primary_) plane_ = &PlaneCoverage::of(primary_, language);
    }

    static FontsetFonts& of(PangoFontset* fontset, PangoLanguage* language) {
        static GQuark quark = g_quark_from_static_string("zt-fontset-fonts");
        auto* fonts = static_cast<FontsetFonts*>(g_object_get_qdata(G_OBJECT(fontset), quark));
        if (!fonts) {
            fonts = new FontsetFonts(fontset, language);
            g_object_set_qdata_full(G_OBJECT(fontset), quark, fonts,
                                    [](gpointer data) { delete static_cast<FontsetFonts*>(data); });
        }
        return *fonts;
    }

    // Null where no font of the fontset has `c`. The first font's answer
    // for most text, which this looks up in line.
    PangoFont* find(gunichar c, int& position) {
        position = 0;
        if (plane_ && c < 0x10000 && plane_->has(c)) return primary_;
        return findBeyondPlane(c, position);
    }

  private:
    __attribute__((noinline)) PangoFont* findBeyondPlane(gunichar c, int& position) {
        if (plane_ && c >= 0x10000 && pango_font_has_char(primary_, c)) return primary_;
        auto known = fallback_.find(c);
        if (known != fallback_.end()) {
            position = known->second.position;
            return known->second.font;
        }
        Found first{c, nullptr, 0};
        pango_fontset_foreach(
            fontset_,
            [](PangoFontset*, PangoFont* candidate, gpointer data) -> gboolean {
                auto* wanted = static_cast<Found*>(data);
                if (!candidate || !pango_font_has_char(candidate, wanted->character)) {
                    ++wanted->position;
                    return FALSE;
                }
                wanted->font = candidate;
                return TRUE;
            },
            &first);
        fallback_.emplace(c, first);
        position = first.position;
        return first.font;
    }

    struct Found {
        gunichar character;
        PangoFont* font;
        int position;  // of the font in the fontset
    };

    PangoFontset* fontset_;
    PangoFont* primary_ = nullptr;
    PlaneCoverage* plane_ = nullptr;
    std::unordered_map<gunichar, Found> fallback_;
};

// The runs of one script pango_script_iter finds in the text: a character
// of no script of its own (punctuation, digits, spaces) goes with the run it
// stands in, and a closing mark with its opening one; made on the stack,
// where Pango's iterator allocates.
class ScriptRuns {
  public:
    explicit ScriptRuns(std::string_view text)
        : end_(text.data()), textEnd_(text.data() + text.size()) {
        next();
    }

    const char* start() const { return start_; }
    const char* end() const { return end_; }
    PangoScript script() const { return script_; }
    // Marks nested deeper than kept: the runs are not Pango's past there.
    bool overflowed() const { return overflowed_; }

    // False at the text's end.
    bool next() {
        if (end_ == textEnd_) return false;
        int kept = top_;  // marks opened before this run
        script_ = PANGO_SCRIPT_COMMON;
        start_ = end_;
        for (; end_ < textEnd_; end_ = g_utf8_next_char(end_)) {
            const gunichar c = g_utf8_get_char(end_);
            auto script = static_cast<PangoScript>(g_unichar_get_script(c));
            // A combining mark stays with the character it marks, whatever
            // script it names (U+0484 is Cyrillic, U+302F Hangul): set
            // apart, it would be shaped alone. Kana, ideographs and Hangul
            // syllables are no marks.
            if (c >= 0x300 && (c < 0x3040 || (c > 0x9FFF && (c < 0xAC00 || c > 0xD7A3))) &&
                real(script) && isCombiningMark(c))
                script = PANGO_SCRIPT_INHERITED;
            // No paired mark lies between the superscript parentheses and
            // the mathematical brackets (arrows, box drawing, shapes...).
            const int pair =
                script == PANGO_SCRIPT_COMMON && (c <= 0x208E || c >= 0x27E6) ? pairOf(c) : -1;
            if (pair >= 0) {
                if (pair % 2 == 0) {
                    if (top_ + 1 == kDepth) {
                        overflowed_ = true;
                        top_ = -1;
                        kept = -1;
                    }
                    marks_[++top_] = {pair, script_};
                } else if (top_ >= 0) {
                    while (top_ >= 0 && marks_[top_].pair != pair - 1) --top_;
                    kept = std::min(kept, top_);
                    if (top_ >= 0) script = marks_[top_].script;
                }
            }
            if (!same(script_, script)) break;
            if (!real(script_) && real(script)) {
                script_ = script;
                // Marks opened before the run's script was known take it.
                while (kept < top_) marks_[++kept].script = script_;
            }
            // A closing mark closes its opening one.
            if (pair >= 0 && pair % 2 == 1 && top_ >= 0) {
                --top_;
                kept = std::min(kept, top_);
            }
        }
        return true;
    }

  private:
    struct Mark {
        int pair;
        PangoScript script;
    };
    static constexpr int kDepth = 64;

    static bool real(PangoScript script) { return script > PANGO_SCRIPT_INHERITED; }
    static bool isCombiningMark(gunichar c) {
        const GUnicodeType type = g_unichar_type(c);
        return type == G_UNICODE_NON_SPACING_MARK || type == G_UNICODE_SPACING_MARK ||
               type == G_UNICODE_ENCLOSING_MARK;
    }
    static bool same(PangoScript a, PangoScript b) { return !real(a) || !real(b) || a == b; }

    // The place of a paired mark in the table (opening ones even, each
    // closing one after its opening one), or -1.
    static int pairOf(gunichar c) {
        static constexpr gunichar kPairs[] = {
            0x0028, 0x0029, 0x003C, 0x003E, 0x005B, 0x005D, 0x007B, 0x007D, 0x00AB, 0x00BB, 0x0F3A,
            0x0F3B, 0x0F3C, 0x0F3D, 0x169B, 0x169C, 0x2018, 0x2019, 0x201C, 0x201D, 0x2039, 0x203A,
            0x2045, 0x2046, 0x207D, 0x207E, 0x208D, 0x208E, 0x27E6, 0x27E7, 0x27E8, 0x27E9, 0x27EA,
            0x27EB, 0x2983, 0x2984, 0x2985, 0x2986, 0x2987, 0x2988, 0x2989, 0x298A, 0x298B, 0x298C,
            0x298D, 0x298E, 0x298F, 0x2990, 0x2991, 0x2992, 0x2993, 0x2994, 0x2995, 0x2996, 0x2997,
            0x2998, 0x29FC, 0x29FD, 0x2E02, 0x2E03, 0x2E04, 0x2E05, 0x2E09, 0x2E0A, 0x2E0C, 0x2E0D,
            0x2E1C, 0x2E1D, 0x2E20, 0x2E21, 0x2E22, 0x2E23, 0x2E24, 0x2E25, 0x2E26, 0x2E27, 0x2E28,
            0x2E29, 0x3008, 0x3009, 0x300A, 0x300B, 0x300C, 0x300D, 0x300E, 0x300F, 0x3010, 0x3011,
            0x3014, 0x3015, 0x3016, 0x3017, 0x3018, 0x3019, 0x301A, 0x301B, 0xFE59, 0xFE5A, 0xFE5B,
            0xFE5C, 0xFE5D, 0xFE5E, 0xFF08, 0xFF09, 0xFF3B, 0xFF3D, 0xFF5B, 0xFF5D, 0xFF5F, 0xFF60,
            0xFF62, 0xFF63};
        const gunichar* found = std::lower_bound(std::begin(kPairs), std::end(kPairs), c);
        return found != std::end(kPairs) && *found == c ? static_cast<int>(found - kPairs) : -1;
    }

    const char* start_ = nullptr;
    const char* end_;
    const char* textEnd_;
    PangoScript script_ = PANGO_SCRIPT_COMMON;
    std::array<Mark, kDepth> marks_{};
    int top_ = -1;
    bool overflowed_ = false;
};

PangoLanguage* derivedLanguage(PangoLanguage* language, PangoScript script) {
    if (language && pango_language_includes_script(language, script)) return language;
    PangoLanguage* sample = pango_script_get_sample_language(script);
    return sample ? sample : pango_language_from_string("xx");
}

// Builds the items of one stretch of text in one script and one set of
// attributes.
class Pieces {
  public:
    Pieces(PangoContext* context, const char* text) : context_(context), text_(text) {}
    ~Pieces() {
        g_list_free_full(items_,
                         [](gpointer item) { pango_item_free(static_cast<PangoItem*>(item)); });
        for (const Loaded& loaded : fontsets_)
            if (loaded.fontset) g_object_unref(loaded.fontset);
    }
    Pieces(const Pieces&) = delete;
    Pieces& operator=(const Pieces&) = delete;

    // False where a character is in no font of the fontset.
    bool add(const char* start, const char* end, PangoScript script,
             const PangoFontDescription* description, PangoLanguage* language,
             const PangoAttribute* extraAttribute);
    GList* take() {
        GList* items = g_list_reverse(items_);
        items_ = nullptr;
        return items;
    }

  private:
    PangoItem* startItem(const char* at, PangoFont* font, PangoScript script,
                         PangoLanguage* language, const PangoAttribute* extraAttribute);
    // Gives `font` to the last items made that have none.
    void fillFont(PangoFont* font);

    PangoFontset* fontset(const PangoFontDescription* description, PangoLanguage* language);

    // The fontsets loaded for the text, which switches between a few.
    struct Loaded {
        const PangoFontDescription* description;
        PangoLanguage* language;
        PangoFontset* fontset;
    };

    PangoContext* context_;
    const char* text_;
    GList* items_ = nullptr;  // last first
    std::vector<Loaded> fontsets_;
};

PangoFontset* Pieces::fontset(const PangoFontDescription* description, PangoLanguage* language) {
    for (const Loaded& loaded : fontsets_)
        if (loaded.description == description && loaded.language == language) return loaded.fontset;
    PangoFontset* fontset = pango_font_map_load_fontset(pango_context_get_font_map(context_),
                                                        context_, description, language);
    fontsets_.push_back({description, language, fontset});
    return fontset;
}

PangoItem* Pieces::startItem(const char* at, PangoFont* font, PangoScript script,
                             PangoLanguage* language, const PangoAttribute* extraAttribute) {
    PangoItem* item = pango_item_new();
    item->offset = static_cast<int>(at - text_);
    item->analysis.font = font ? PANGO_FONT(g_object_ref(font)) : nullptr;
    item->analysis.level = 0;
    item->analysis.gravity = PANGO_GRAVITY_SOUTH;
    item->analysis.script = static_cast<guint8>(script);
    item->analysis.language = language;
    if (extraAttribute)
        item->analysis.extra_attrs = g_slist_prepend(nullptr, pango_attribute_copy(extraAttribute));
    items_ = g_list_prepend(items_, item);
    return item;
}

void Pieces::fillFont(PangoFont* font) {
    for (GList* l = items_; l; l = l->next) {
        auto* item = static_cast<PangoItem*>(l->data);
        if (item->analysis.font) break;
        item->analysis.font = PANGO_FONT(g_object_ref(font));
    }
}

bool Pieces::add(const char* start, const char* end, PangoScript script,
                 const PangoFontDescription* description, PangoLanguage* language,
                 const PangoAttribute* extraAttribute) {
    PangoLanguage* derived = derivedLanguage(language, script);
    PangoFontset* fontset = this->fontset(description, derived);
    FontsetFonts* fonts = fontset ? &FontsetFonts::of(fontset, derived) : nullptr;
    bool covered = true;
    PangoItem* item = nullptr;
    int itemPosition = 0;    // of the item's font in the fontset
    int trailingSpaces = 0;  // that end the item
    bool afterForced = false;
    for (const char* p = start; p < end; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        const bool forcedBreak = c == '\t' || c == 0x2028;
        // Neither a space, a tab nor a line separator chooses a font: it
        // takes the font of the item before it, or of the character after it.
        const bool space = isSpaceSeparator(c);
        PangoFont* found = nullptr;
        int position = 0;
        if (!space && !forcedBreak) {
            if (fonts) found = fonts->find(c, position);
            if (!found) {
                covered = false;
                break;
            }
        }
        // A tab or a line separator stands in an item of its own.
        const bool forced = forcedBreak || afterForced;
        afterForced = forcedBreak;
        if (item) {
            if (!item->analysis.font && found) {
                fillFont(found);
                itemPosition = position;
            } else if (item->analysis.font && !found) {
                found = item->analysis.font;
            }
            if (!forced && item->analysis.font == found) {
                ++item->num_chars;
                trailingSpaces = space ? trailingSpaces + 1 : 0;
                continue;
            }
        }
        // Spaces that end an item go with the next one where its font comes
        // earlier in the fontset.
        int moved = 0;
        if (item && !forced && trailingSpaces > 0 && trailingSpaces < item->num_chars &&
            position < itemPosition)
            moved = trailingSpaces;
        const char* itemStart = p;
        for (int k = 0; k < moved; ++k) itemStart = g_utf8_prev_char(itemStart);
        if (item) {
            item->length = static_cast<int>(itemStart - text_) - item->offset;
            item->num_chars -= moved;
        }
        item = startItem(itemStart, found, script, derived, extraAttribute);
        item->num_chars = 1 + moved;
        itemPosition = position;
        trailingSpaces = space ? 1 : 0;
    }
    if (!covered) return false;
    if (item) item->length = static_cast<int>(end - text_) - item->offset;
    // Items of spaces and breaks alone take the first font that has a space.
    if (item && !item->analysis.font) {
        int position = 0;
        PangoFont* font = fonts ? fonts->find(' ', position) : nullptr;
        if (!font) return false;
        fillFont(font);
    }
    return true;
}

}  // namespace

GList* itemizeDirect(PangoContext* context, std::string_view text,
                     const PangoFontDescription* baseFont, PangoLanguage* language,
                     const std::vector<DirectRun>& runs, const PangoAttribute* extraAttribute) {
    PangoFontDescription* base =
        pango_font_description_copy(pango_context_get_font_description(context));
    pango_font_description_merge(base, baseFont, TRUE);
    if (!language) language = pango_context_get_language(context);
    Pieces pieces(context, text.data());
    bool covered = true;
    ScriptRuns scripts(text);
    // Each run's font over the base, one for each font the runs name: the
    // fontsets loaded are told apart by their description's address.
    std::vector<std::pair<const PangoFontDescription*, PangoFontDescription*>> merged;
    const char* at = text.data();
    for (const DirectRun& run : runs) {
        const char* runEnd = text.data() + run.byteEnd;
        PangoFontDescription* description = base;
        if (run.font) {
            auto known = std::find_if(merged.begin(), merged.end(),
                                      [&](const auto& m) { return m.first == run.font; });
            if (known == merged.end()) {
                description = pango_font_description_copy(base);
                pango_font_description_merge(description, run.font, TRUE);
                merged.emplace_back(run.font, description);
            } else {
                description = known->second;
            }
        }
        PangoLanguage* runLanguage = run.language ? run.language : language;
        while (covered && at < runEnd) {
            const char* end = std::min(runEnd, scripts.end());
            covered = !scripts.overflowed() && pieces.add(at, end, scripts.script(), description,
                                                          runLanguage, extraAttribute);
            at = end;
            if (at == scripts.end()) scripts.next();
        }
        if (!covered) break;
    }
    GList* items = covered && !scripts.overflowed() && at == text.data() + text.size()
                       ? pieces.take()
                       : nullptr;
    for (const auto& m : merged) pango_font_description_free(m.second);
    pango_font_description_free(base);
    return items;
}

}  // namespace text
