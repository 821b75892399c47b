#include "platform/text/ShapedParagraph.h"

#include <algorithm>
#include <cstring>

#include "platform/foundation/Utf16.h"
#include "platform/text/CjkBreakRules.h"
#include "platform/text/DirectItems.h"
#include "platform/text/EnginePaths.h"
#include "platform/text/PairwiseBreaks.h"
#include "platform/text/ParagraphAttributes.h"
#include "platform/text/ShapingReuse.h"

namespace text {

namespace {

// Text Pango's layout sets otherwise than left to right in simple clusters:
// right-to-left and complex scripts, scripts broken into words by
// dictionary, direction controls; and paragraph separators, which the layout
// handles itself.
bool needsPangoLayout(char32_t c) {
    if (c < 0x0590) return c == U'\r';
    return (c <= 0x0FFF) ||                   // Hebrew, Arabic ... Indic, Thai, Lao, Tibetan
           (c >= 0x1000 && c <= 0x109F) ||    // Myanmar
           (c >= 0x1700 && c <= 0x1CFF) ||    // Philippine, Khmer, Mongolian ... Vedic
           c == 0x200E || c == 0x200F ||      // direction marks
           (c >= 0x202A && c <= 0x202E) ||    // embeddings, overrides
           (c >= 0x2066 && c <= 0x2069) ||    // isolates
           c == 0x2029 ||                     // paragraph separator
           (c >= 0xA800 && c <= 0xABFF) ||    // Syloti Nagri ... Meetei Mayek
           (c >= 0xD7B0 && c <= 0xD7FF) ||    // Hangul jamo extended
           (c >= 0xFB1D && c <= 0xFDFF) ||    // Hebrew and Arabic presentation forms
           (c >= 0xFE70 && c <= 0xFEFF) ||    // Arabic presentation forms
           (c >= 0x10800 && c <= 0x11FFF) ||  // historic right-to-left and Brahmic
           (c >= 0x1E800 && c <= 0x1EFFF);    // Adlam, Arabic mathematical
}

bool isIdeograph(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Where the text of an item can be cut into runs that shape the same apart
// as together: between two ideographs (fonts kern kana and punctuation, not
// ideographs), between two of a table's rule and corner characters (neither
// kerned nor joined: a rule is as wide as its pieces) and around a space
// between words. A rule a thousand characters long is then a thousand runs
// of one, each shaped once for the book, not a run shaped for each length.
bool shapesApart(char32_t before, char32_t after) {
    if (isIdeograph(after)) return isIdeograph(before) || before == U' ';
    if (after == U' ') return true;
    if (ShapedParagraph::isRuleCharacter(after) && ShapedParagraph::isRuleCharacter(before))
        return true;
    return !joinsPrevious(after) && before == U' ';
}

const PangoAttribute* extraAttribute(const PangoItem* item, PangoAttrType type) {
    for (GSList* l = item->analysis.extra_attrs; l; l = l->next) {
        auto* attribute = static_cast<const PangoAttribute*>(l->data);
        if (attribute->klass->type == type) return attribute;
    }
    return nullptr;
}

}  // namespace

bool ShapedParagraph::handles(const AttributedString& string, const ParagraphSpan& paragraph,
                              std::size_t from) {
    // The text the constructor takes, which must be whole characters:
    // Pango's breaking rules read past a broken sequence, where its layout
    // mends the text first.
    const ParagraphBytes bytes = paragraphBytes(string, paragraph, from);
    if (bytes.byteFrom > bytes.byteEnd) return false;
    const char* p = string.string().data() + bytes.byteFrom;
    const char* end = string.string().data() + bytes.byteEnd;
    if (!g_utf8_validate(p, end - p, nullptr)) return false;
    bool tabs = false;
    for (; p < end; p = g_utf8_next_char(p)) {
        const char32_t c = characterOf(p);
        if (needsPangoLayout(c)) return false;
        tabs = tabs || c == U'\t';
    }
    // Centred and right-aligned lines are placed as Pango places them, but
    // for a tab that ends a wrapped one, whose width Pango's layout keeps.
    const TextAttributes* first = string.attributesAt(paragraph.start);
    if (tabs && first && first->paragraphStyle) {
        TextAlignment alignment = first->paragraphStyle->alignment;
        return alignment != TextAlignment::Center && alignment != TextAlignment::Right;
    }
    return true;
}

ShapedParagraph::ShapedParagraph(const AttributedString& string, const ParagraphSpan& paragraph,
                                 std::size_t from, graphics::Size box,
                                 const std::vector<std::size_t>& forcedBreaks,
                                 ShapedParagraph* previous)
    : string_(string), paragraph_(paragraph), previous_(previous) {
    const ParagraphBytes bytes = paragraphBytes(string, paragraph, from);
    from_ = bytes.from;
    byteFrom_ = bytes.byteFrom;
    byteEnd_ = bytes.byteEnd;
    // The context, style and base font as ParagraphLayout chooses them.
    const TextAttributes* first = string.attributesAt(paragraph.start);
    std::string_view source(string.string().data() + byteFrom_, byteEnd_ - byteFrom_);
    context_ = lease_.context(holdsCjk(source) ? (first ? first->language : std::string())
                                               : kLatinLanguage);
    const bool shaped = forcedBreaks.empty() && takeShaping();
    if (!shaped) setText(forcedBreaks);
    if (first && first->paragraphStyle) style_ = *first->paragraphStyle;
    baseFont_.reset(
        first ? describeFont(first->font).release()
              : pango_font_description_copy(pango_context_get_font_description(context_)));
    applyStyle(box);
    if (!shaped) itemize(box);
    previous_ = nullptr;
    setLines();
}

void ShapedParagraph::setLines() {
    breakLines();
    measureLines();
    if (style_.alignment == TextAlignment::Justified) justify();
}

ShapedParagraph::~ShapedParagraph() {
    try {
        keepShaping();
    } catch (...) {
        // Not kept: set again when asked for.
    }
    for (Item& item : items_) pango_item_free(item.item);
}

// What a paragraph keeps between frame sizes.
struct KeptShaping {
    PangoContext* context = nullptr;
    std::string text;
    std::vector<int> charBytes;
    std::vector<PangoLogAttr> attrs;
    std::vector<int> widths;
    std::vector<long> sums;
    std::vector<ShapedParagraph::Item> items;
    bool direct = false;

    KeptShaping() = default;
    KeptShaping(const KeptShaping&) = delete;
    KeptShaping& operator=(const KeptShaping&) = delete;
    ~KeptShaping() {
        for (auto& item : items) pango_item_free(item.item);
    }
};

void KeptShapingDeleter::operator()(KeptShaping* kept) const {
    delete kept;
}

bool ShapedParagraph::takeShaping() {
    ShapingReuse* reuse = ShapingReuse::current(string_);
    if (!reuse) return false;
    auto kept = reuse->take({paragraph_.start, paragraph_.length, from_});
    if (!kept || kept->context != context_) return false;
    text_ = std::move(kept->text);
    charBytes_ = std::move(kept->charBytes);
    attrs_ = std::move(kept->attrs);
    widths_ = std::move(kept->widths);
    sums_ = std::move(kept->sums);
    items_ = std::move(kept->items);
    direct_ = kept->direct;
    return true;
}

void ShapedParagraph::keepShaping(bool copy) {
    // A forced break is in the text, and a picture's size is the frame's.
    if (!breakBytes_.empty() || sized_) return;
    ShapingReuse* reuse = ShapingReuse::current(string_);
    // Only what was made in the scope's font context.
    if (!reuse ||
        pango_context_get_font_map(context_) != pango_context_get_font_map(reuse->context()))
        return;
    KeptShapingPtr kept(new KeptShaping);
    kept->context = context_;
    kept->direct = direct_;
    if (copy) {
        kept->text = text_;
        kept->charBytes = charBytes_;
        kept->attrs = attrs_;
        kept->widths = widths_;
        kept->sums = sums_;
        kept->items = items_;
        for (Item& item : kept->items) item.item = pango_item_copy(item.item);
    } else {
        kept->text = std::move(text_);
        kept->charBytes = std::move(charBytes_);
        kept->attrs = std::move(attrs_);
        kept->widths = std::move(widths_);
        kept->sums = std::move(sums_);
        kept->items.swap(items_);
    }
    // The breaker gave each tab the width to its stop on its line.
    for (const Item& item : kept->items) {
        if (item.tab) std::fill_n(kept->widths.begin() + item.firstChar, item.numChars, 0);
    }
    reuse->keep({paragraph_.start, paragraph_.length, from_}, std::move(kept));
}

void ShapedParagraph::setText(const std::vector<std::size_t>& forcedBreaks) {
    text_ = textWithBreaks(string_, byteFrom_, byteEnd_, forcedBreaks, breakBytes_);
    charBytes_.reserve(text_.size() + 1);
    for (const char* p = text_.data(); p < text_.data() + text_.size(); p = g_utf8_next_char(p))
        charBytes_.push_back(static_cast<int>(p - text_.data()));
    charBytes_.push_back(static_cast<int>(text_.size()));
}

void ShapedParagraph::applyStyle(graphics::Size box) {
    bool atStart = from_ == paragraph_.start;
    double first = atStart ? style_.firstLineHeadIndent : style_.headIndent;
    originX_ = std::max(0.0, std::min(first, style_.headIndent));
    double indent = first - style_.headIndent;
    double width = std::max(1.0, box.width - originX_ - std::max(0.0, style_.tailIndent));
    width_ = pangoUnits(width);
    indent_ = pangoUnits(indent);
    space_ = {std::max(1.0, width - std::abs(indent)), box.height};
    tabStops_ = tabStops(style_, originX_, width);
}

void ShapedParagraph::itemize(graphics::Size) {
    const int characters = static_cast<int>(charBytes_.size()) - 1;
    attrs_.resize(static_cast<std::size_t>(characters) + 1);
    // Pango tailors the default breaks only for scripts this text lacks
    // (handles()), so the default ones are all there is; CJK and Latin text
    // takes them pair by pair.
    const bool pairwise = pairwiseBreaks(text_, characters, attrs_.data());
    countEnginePath(pairwise ? EnginePath::PairwiseBreaks : EnginePath::PangoBreaks);
    if (!pairwise) {
        // Pango leaves some places as it finds them.
        std::fill(attrs_.begin(), attrs_.end(), PangoLogAttr{});
        PangoAnalysis analysis{};
        pango_default_break(text_.data(), static_cast<int>(text_.size()), &analysis, attrs_.data(),
                            characters + 1);
    }
    const TextAttributes* first = string_.attributesAt(paragraph_.start);
    applyBreakChanges(cjkBreakChanges(text_, first && keepsMiddleDotsInLine(first->language)),
                      attrs_.data());
    widths_.assign(static_cast<std::size_t>(characters), 0);
    // Pango's attributes (which also make room for a picture) are built only
    // for Pango's itemizer: the direct one takes no picture.
    GList* items = directItems();
    countEnginePath(items ? EnginePath::DirectItems : EnginePath::PangoItems);
    direct_ = pairwise && items;
    if (!items) {
        PangoAttrList* list = paragraphAttributes(
            context_, baseFont_.get(), string_, paragraph_.start, from_, byteFrom_, byteEnd_,
            [this](std::size_t byte) { return attributeByte(byte); }, space_, false);
        // The layout's font, under the runs' own.
        PangoAttribute* base = pango_attr_font_desc_new(baseFont_.get());
        base->start_index = 0;
        base->end_index = G_MAXUINT;
        pango_attr_list_insert_before(list, base);
        items = pango_itemize_with_base_dir(context_, PANGO_DIRECTION_LTR, text_.data(), 0,
                                            static_cast<int>(text_.size()), list, nullptr);
        pango_attr_list_unref(list);
    }
    std::size_t before = 0;  // the previous round's item to look at next
    for (GList* l = items; l; l = l->next) {
        Item item;
        item.item = static_cast<PangoItem*>(l->data);
        item.firstChar = static_cast<int>(
            std::lower_bound(charBytes_.begin(), charBytes_.end(), item.item->offset) -
            charBytes_.begin());
        item.numChars = item.item->num_chars;
        const char32_t first = g_utf8_get_char(text_.data() + item.item->offset);
        item.separator = first == kLineSeparator;
        item.tab = first == U'\t';
        if (!shapeAsBefore(item, before)) shape(item);
        items_.push_back(std::move(item));
    }
    g_list_free(items);
    sums_.assign(widths_.size() + 1, 0);
    for (std::size_t c = 0; c < widths_.size(); ++c) sums_[c + 1] = sums_[c] + widths_[c];
}

GList* ShapedParagraph::directItems() const {
    const TextAttributes* first = string_.attributesAt(paragraph_.start);
    if (!first || text_.empty()) return nullptr;
    for (int c = 0; c + 1 < static_cast<int>(charBytes_.size()); ++c) {
        if (!isDirectItemCharacter(textCharacter(c))) return nullptr;
    }
    // The runs as paragraphAttributes gives them to Pango: a run in the
    // paragraph's first font and no language of its own has no attribute,
    // and joins its neighbours of the same kind. Nothing raised, no picture.
    std::vector<DirectRun> runs;
    std::vector<std::pair<const FontDescriptor*, graphics::FontDescriptionPtr>> fonts;
    const auto& stringRuns = string_.runs();
    for (std::size_t i = string_.runIndexAt(from_); i < stringRuns.size(); ++i) {
        const auto& run = stringRuns[i];
        if (run.byteStart >= byteEnd_) break;
        if (run.byteStart + run.byteLength <= byteFrom_) continue;
        const TextAttributes& a = run.attributes;
        if (a.baselineOffset != 0 || a.attachment) return nullptr;
        const std::size_t end = attributeByte(std::min(run.byteStart + run.byteLength, byteEnd_));
        const bool ownFont = !(a.font == first->font);
        if (!ownFont && a.language.empty() && !runs.empty() && !runs.back().font &&
            !runs.back().language) {
            runs.back().byteEnd = end;
            continue;
        }
        const PangoFontDescription* font = nullptr;
        if (ownFont) {
            auto known = std::find_if(fonts.begin(), fonts.end(),
                                      [&](const auto& f) { return *f.first == a.font; });
            if (known == fonts.end()) {
                fonts.emplace_back(&a.font, describeFont(a.font));
                known = fonts.end() - 1;
            }
            font = known->second.get();
        }
        runs.push_back(
            {end, font,
             a.language.empty() ? nullptr : pango_language_from_string(a.language.c_str())});
    }
    PangoAttribute* hyphens = noInsertedHyphens();
    GList* items = itemizeDirect(context_, text_, baseFont_.get(), nullptr, runs, hyphens);
    pango_attribute_destroy(hyphens);
    return items;
}

std::size_t ShapedParagraph::segmentAt(const Item& item, int c) {
    auto it = std::upper_bound(item.segments.begin(), item.segments.end(), c,
                               [](int c, const Segment& s) { return c < s.firstChar; });
    return static_cast<std::size_t>(it - item.segments.begin()) - 1;
}

int ShapedParagraph::segmentEnd(const Item& item, std::size_t s) {
    return s + 1 < item.segments.size() ? item.segments[s + 1].firstChar
                                        : item.firstChar + item.numChars;
}

std::shared_ptr<const ShapedRun> ShapedParagraph::shapedAnew(const Item& item, int from,
                                                             int to) const {
    std::string_view paragraph(text_);
    std::string_view run = paragraph.substr(charBytes_[from], charBytes_[to] - charBytes_[from]);
    return shapedRun(run, paragraph, item.item->analysis, item.font);
}

int ShapedParagraph::shapedWidth(const Item& item, int start, int end, int* widths) const {
    if (item.tab) return end > start ? widths_[start] : 0;  // as the breaker placed it
    long width = sums_[end] - sums_[start];
    if (item.segments.empty() || end <= start) return static_cast<int>(width);
    // Whole segments shape as they do in the item; a segment cut at either
    // end shapes anew.
    auto reshape = [&](int from, int to) {
        width -= sums_[to] - sums_[from];
        auto shaped = shapedAnew(item, from, to);
        for (std::size_t k = 0; k < shaped->charWidths.size(); ++k) {
            width += shaped->charWidths[k];
            if (widths && from + static_cast<int>(k) < to) widths[from + k] = shaped->charWidths[k];
        }
    };
    std::size_t first = segmentAt(item, start), last = segmentAt(item, end - 1);
    bool cutFirst = item.segments[first].firstChar != start;
    bool cutLast = segmentEnd(item, last) != end;
    if (first == last) {
        if (cutFirst || cutLast) reshape(start, end);
    } else {
        if (cutFirst) reshape(start, segmentEnd(item, first));
        if (cutLast) reshape(item.segments[last].firstChar, end);
    }
    return static_cast<int>(width);
}

void ShapedParagraph::forEachRun(
    const Item& item, int start, int end,
    const std::function<void(int firstChar, const ShapedRun& run)>& each) const {
    if (item.segments.empty() || end <= start) return;
    for (std::size_t s = segmentAt(item, start); s < item.segments.size(); ++s) {
        const Segment& segment = item.segments[s];
        if (segment.firstChar >= end) break;
        int from = std::max(start, segment.firstChar), to = std::min(end, segmentEnd(item, s));
        if (from == segment.firstChar && to == segmentEnd(item, s))
            each(from, *segment.shaped);
        else
            each(from, *shapedAnew(item, from, to));
    }
}

void ShapedParagraph::shape(Item& item) {
    PangoItem* pangoItem = item.item;
    if (auto* rise = extraAttribute(pangoItem, PANGO_ATTR_RISE))
        item.rise = reinterpret_cast<const PangoAttrInt*>(rise)->value;
    if (auto* shape = extraAttribute(pangoItem, PANGO_ATTR_SHAPE)) {
        sized_ = true;
        const PangoRectangle& logical =
            reinterpret_cast<const PangoAttrShape*>(shape)->logical_rect;
        for (int c = 0; c < item.numChars; ++c) widths_[item.firstChar + c] = logical.width;
        item.top = logical.y;
        item.bottom = logical.y + logical.height;
        return;
    }
    if (item.separator || item.tab) {
        // Pango's layout sets a line separator and a tab as an empty glyph,
        // as high as its font.
        PangoGlyphString* glyphs = pango_glyph_string_new();
        pango_glyph_string_set_size(glyphs, 1);
        glyphs->glyphs[0] = PangoGlyphInfo{PANGO_GLYPH_EMPTY, {0, 0, 0}, {1}};
        glyphs->log_clusters[0] = 0;
        PangoRectangle logical{};
        pango_glyph_string_extents(glyphs, pangoItem->analysis.font, nullptr, &logical);
        pango_glyph_string_free(glyphs);
        item.top = logical.y;
        item.bottom = logical.y + logical.height;
        return;
    }
    item.font = ShapingCache::fontId(pangoItem->analysis);
    const ShapingCache::FontId font = item.font;
    std::string_view paragraph(text_);
    const int end = item.firstChar + item.numChars;
    bool first = true;
    // A run for each character of CJK text, fewer for words: room for the
    // most, and what is left over given back (the runs are kept while the
    // chapter is counted).
    std::vector<Segment>& segments = item.segments;
    segments.resize(static_cast<std::size_t>(item.numChars));
    std::size_t count = 0;
    // The character that begins the next run, read where the last one ended.
    char32_t starting = item.numChars > 0 ? textCharacter(item.firstChar) : 0;
    for (int c = item.firstChar; c < end;) {
        int next = c + 1;
        char32_t previous = starting;
        for (; next < end; ++next) {
            const char32_t n = textCharacter(next);
            if (shapesApart(previous, n)) {
                starting = n;
                break;
            }
            previous = n;
        }
        std::string_view run = paragraph.substr(charBytes_[c], charBytes_[next] - charBytes_[c]);
        Segment& segment = segments[count++];
        segment.firstChar = c;
        segment.shaped = shapedRun(run, paragraph, pangoItem->analysis, font);
        const ShapedRun& shaped = *segment.shaped;
        for (int k = c; k < next && k - c < static_cast<int>(shaped.charWidths.size()); ++k)
            widths_[k] = shaped.charWidths[k - c];
        item.top = first ? shaped.top : std::min(item.top, shaped.top);
        item.bottom = first ? shaped.bottom : std::max(item.bottom, shaped.bottom);
        first = false;
        c = next;
    }
    if (count < segments.size()) {
        segments.resize(count);
        segments.shrink_to_fit();
    }
}

// A round of mending inserts a line separator at each new forced break, and
// the items between them are those of the round before: shaping them again,
// a cache look-up per run, would cost a round the whole paragraph. An
// item's shaping is made from its own text in its font alone.
bool ShapedParagraph::shapeAsBefore(Item& item, std::size_t& next) {
    if (!previous_ || item.separator || item.tab) return false;
    const PangoItem* pangoItem = item.item;
    if (extraAttribute(pangoItem, PANGO_ATTR_SHAPE)) return false;
    const std::size_t start = stringByte(item.firstChar);
    auto& items = previous_->items_;
    while (next < items.size() &&
           (items[next].separator || previous_->stringByte(items[next].firstChar) < start))
        ++next;
    if (next == items.size()) return false;
    Item& old = items[next];
    // The font's id tells the script, language and attributes it is shaped
    // with as well.
    const auto& bytes = previous_->charBytes_;
    if (old.tab || old.numChars != item.numChars || old.segments.empty() ||
        previous_->stringByte(old.firstChar) != start ||
        std::string_view(previous_->text_)
                .substr(bytes[old.firstChar],
                        bytes[old.firstChar + old.numChars] - bytes[old.firstChar]) !=
            std::string_view(text_).substr(pangoItem->offset, pangoItem->length))
        return false;
    const ShapingCache::FontId font = ShapingCache::fontId(pangoItem->analysis);
    if (font != old.font) return false;
    if (auto* rise = extraAttribute(pangoItem, PANGO_ATTR_RISE))
        item.rise = reinterpret_cast<const PangoAttrInt*>(rise)->value;
    item.font = font;
    item.top = old.top;
    item.bottom = old.bottom;
    std::copy_n(previous_->widths_.begin() + old.firstChar, item.numChars,
                widths_.begin() + item.firstChar);
    // What the previous round keeps for other frame sizes is copied.
    const bool keeps = previous_->breakBytes_.empty();
    if (keeps)
        item.segments = old.segments;
    else
        item.segments = std::move(old.segments);
    for (Segment& segment : item.segments) segment.firstChar += item.firstChar - old.firstChar;
    ++next;
    return true;
}

int ShapedParagraph::roomOf(std::size_t lineIndex) const {
    int room = width_;
    if (indent_ > 0 && lineIndex == 0)
        room -= indent_;
    else if (indent_ < 0 && lineIndex != 0)
        room += indent_;
    return room;
}

// As Pango's layout places a tab: at the first stop at least a unit past
// the text before it, the stops counted from where the line's indent puts
// its start. The stops reach past the line's room (tabStops), so one is
// always found; past the last Pango repeats the last interval.
int ShapedParagraph::tabWidth(std::size_t lineIndex, int current) const {
    int offset = 0;
    if (lineIndex == 0 && indent_ >= 0)
        offset = indent_;
    else if (lineIndex != 0 && indent_ < 0)
        offset = -indent_;
    const int count = static_cast<int>(tabStops_.size());
    const int last = count ? tabStops_[count - 1] : 0;
    const int interval = count > 1 ? last - tabStops_[count - 2] : last;
    for (int i = 0; i < count || interval > 0; ++i) {
        int position = i < count ? tabStops_[i] : last + interval * (i - count + 1);
        position -= offset;
        if (position >= current + 1) return position - current;
    }
    return 0;
}

std::size_t ShapedParagraph::stringByte(int character) const {
    const std::size_t separator = sizeof kLineSeparatorUtf8 - 1;
    auto layoutIndex = static_cast<std::size_t>(charBytes_[character]);
    // Where the k-th inserted separator sits in the layout's text.
    auto inLayout = [&](std::size_t k) { return breakBytes_[k] - byteFrom_ + k * separator; };
    // The separators before the character (a search: a narrow frame can
    // force a break before every character).
    std::size_t before = 0, after = breakBytes_.size();
    while (before < after) {
        std::size_t middle = before + (after - before) / 2;
        if (inLayout(middle) < layoutIndex)
            before = middle + 1;
        else
            after = middle;
    }
    std::size_t byte = byteFrom_ + layoutIndex - before * separator;
    // Inside a separator: the break it stands for.
    if (before > 0 && layoutIndex < inLayout(before - 1) + separator)
        byte = breakBytes_[before - 1];
    return std::min(byte, byteEnd_);
}

std::size_t ShapedParagraph::attributeByte(std::size_t stringByte) const {
    return indexWithBreaks(stringByte, byteFrom_, byteEnd_, breakBytes_, true);
}

int ShapedParagraph::characterAt(std::size_t stringByte) const {
    const auto layoutIndex =
        static_cast<int>(indexWithBreaks(stringByte, byteFrom_, byteEnd_, breakBytes_, false));
    return static_cast<int>(std::lower_bound(charBytes_.begin(), charBytes_.end(), layoutIndex) -
                            charBytes_.begin());
}

std::size_t ShapedParagraph::offsetOf(int character) const {
    return string_.utf16Offset(stringByte(character));
}

}  // namespace text
