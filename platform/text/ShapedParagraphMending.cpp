// A round of mending that puts forced breaks into a ShapedParagraph in
// place. A forced break is a line separator in the text: made anew, the
// paragraph would be itemized, shaped and given its break answers again,
// the whole paragraph for each round, though between two plain characters
// (ideographs, a table's rules, Latin letters and digits, and the spaces
// between them) a separator changes only what is next to it. The direct
// itemizer sets a separator in an item of its own in the font of the item
// before it and starts the next item afresh in the same font and script;
// the pair table's answers depend on a character and the one before it
// alone, and the line rules read no further than the character beside one
// that matters; the runs shaped apart end where the item does. So the item
// that holds the break is cut in three, the runs it cuts are shaped again,
// two break answers are looked up, and everything else is moved along as
// it is.

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/text/CjkBreakRules.h"
#include "platform/text/DirectItems.h"
#include "platform/text/PairwiseBreaks.h"
#include "platform/text/ParagraphAttributes.h"
#include "platform/text/ShapedParagraph.h"

namespace text {

namespace {

constexpr int kSeparatorBytes = sizeof kLineSeparatorUtf8 - 1;

// An item as the direct itemizer starts one in the same font, script,
// language and attributes as `model`.
PangoItem* itemLike(const PangoItem* model, int offset, int length, int characters) {
    PangoItem* item = pango_item_new();
    item->offset = offset;
    item->length = length;
    item->num_chars = characters;
    item->analysis = model->analysis;
    if (item->analysis.font) g_object_ref(item->analysis.font);
    GSList* attributes = nullptr;
    for (GSList* l = model->analysis.extra_attrs; l; l = l->next)
        attributes = g_slist_prepend(attributes,
                                     pango_attribute_copy(static_cast<PangoAttribute*>(l->data)));
    item->analysis.extra_attrs = g_slist_reverse(attributes);
    return item;
}

// Characters no line rule reads beyond the pair they stand in, and whose
// font the itemizer finds by coverage alone: ideographs, a table's rule and
// corner characters, ASCII letters and digits.
bool isPlain(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           ShapedParagraph::isRuleCharacter(c);
}

}  // namespace

std::size_t ShapedParagraph::itemToCut(int c) const {
    const std::size_t none = items_.size();
    const int count = static_cast<int>(charBytes_.size()) - 1;
    if (c <= 0 || c >= count) return none;
    auto it = std::upper_bound(items_.begin(), items_.end(), c,
                               [](int c, const Item& item) { return c < item.firstChar; });
    if (it == items_.begin()) return none;
    const Item& item = *--it;
    const int first = item.firstChar, end = item.firstChar + item.numChars;
    if (item.separator || item.tab || item.segments.empty() || c - 1 < first || c >= end)
        return none;
    // The itemizer places an item that begins with a character where that
    // character's font stands in the fontset, and one that begins with a
    // space (after a separator) at the fontset's head; the place decides
    // whether the spaces that end the item go to the next one. An item
    // begun by spaces (moved to it, or the text's first) is left alone: a
    // piece after a cut begun by a character then has the item's place,
    // and one begun by a space keeps the spaces that end it, as the item
    // did where the next item begins with none.
    if (isSpaceSeparator(textCharacter(first))) return none;
    // The spaces before and after the cut lie between plain characters of
    // the item, or end it at a separator or the text's end: no line rule
    // reads past them to a mark.
    int before = c - 1;
    while (isSpaceSeparator(textCharacter(before))) --before;
    if (!isPlain(textCharacter(before))) return none;
    int after = c;
    while (after < count && isSpaceSeparator(textCharacter(after))) ++after;
    if (after < end ? !isPlain(textCharacter(after))
                    : after < count && textCharacter(after) != kLineSeparator)
        return none;
    if (after > c) {
        const auto next = it + 1;
        if (next != items_.end() && !next->separator && !next->tab &&
            isSpaceSeparator(textCharacter(next->firstChar)))
            return none;
    }
    return static_cast<std::size_t>(it - items_.begin());
}

bool ShapedParagraph::takeBreaks(const std::vector<std::size_t>& forcedBreaks) {
    if (!direct_ || sized_) return false;
    for (const Item& item : items_) {
        if (item.tab) return false;
    }
    // The breaks' string bytes, as setText takes them.
    std::vector<std::size_t> bytes;
    std::size_t copied = byteFrom_;
    for (std::size_t offset : forcedBreaks) {
        const std::size_t byte = string_.byteOffset(offset);
        if (byte <= copied || byte >= byteEnd_) continue;
        bytes.push_back(byte);
        copied = byte;
    }
    if (!std::includes(bytes.begin(), bytes.end(), breakBytes_.begin(), breakBytes_.end()))
        return false;
    std::vector<std::size_t> added;
    std::set_difference(bytes.begin(), bytes.end(), breakBytes_.begin(), breakBytes_.end(),
                        std::back_inserter(added));
    if (added.empty()) return false;

    struct Cut {
        int character;  // before which the separator goes
        std::size_t item;
        std::array<PangoLogAttr, 2> attrs;  // of the separator and the character after it
    };
    std::vector<Cut> cuts;
    const TextAttributes* first = string_.attributesAt(paragraph_.start);
    const bool middleDots = first && keepsMiddleDotsInLine(first->language);
    for (std::size_t byte : added) {
        const int c = characterAt(byte);
        if (c + 1 >= static_cast<int>(charBytes_.size()) || stringByte(c) != byte) return false;
        const std::size_t item = itemToCut(c);
        if (item == items_.size()) return false;
        // The two answers that change, from the pair before and after the
        // separator.
        std::string pair = text_.substr(charBytes_[c - 1], charBytes_[c + 1] - charBytes_[c - 1]);
        pair.insert(charBytes_[c] - charBytes_[c - 1], kLineSeparatorUtf8);
        std::array<PangoLogAttr, 4> attrs{};
        if (!pairwiseBreaks(pair, 3, attrs.data())) return false;
        applyBreakChanges(cjkBreakChanges(pair, middleDots), attrs.data());
        cuts.push_back({c, item, {attrs[1], attrs[2]}});
    }
    // What the paragraph would keep for other frame sizes on its end.
    if (breakBytes_.empty()) keepShaping(true);

    // The text, its characters' places, break answers and widths, with the
    // separators in: what lies between two separators is copied whole, the
    // places moved along by the separators before it.
    const int count = static_cast<int>(charBytes_.size()) - 1;
    const std::size_t separators = cuts.size();
    std::string text;
    text.reserve(text_.size() + separators * kSeparatorBytes);
    std::vector<int> charBytes(charBytes_.size() + separators);
    std::vector<PangoLogAttr> attrs(attrs_.size() + separators);
    std::vector<int> widths(widths_.size() + separators);
    int from = 0;  // the first character not yet copied
    for (std::size_t k = 0; k <= separators; ++k) {
        const int to = k < separators ? cuts[k].character : count + 1;
        const int shift = static_cast<int>(k) * kSeparatorBytes;
        const int at = from + static_cast<int>(k);  // where `from` goes
        text.append(text_, charBytes_[from],
                    (to <= count ? charBytes_[to] : text_.size()) -
                        static_cast<std::size_t>(charBytes_[from]));
        std::transform(charBytes_.begin() + from, charBytes_.begin() + to, charBytes.begin() + at,
                       [shift](int byte) { return byte + shift; });
        std::copy(attrs_.begin() + from, attrs_.begin() + to, attrs.begin() + at);
        std::copy(widths_.begin() + from, widths_.begin() + std::min(to, count),
                  widths.begin() + at);
        if (k == separators) break;
        // The separator, and the character after it with its new answer.
        const int separator = to + static_cast<int>(k);
        text.append(kLineSeparatorUtf8);
        charBytes[separator] = charBytes_[to] + shift;
        attrs[separator] = cuts[k].attrs[0];
        widths[separator] = 0;
        from = to;
    }
    for (std::size_t k = 0; k < separators; ++k)
        attrs[cuts[k].character + static_cast<int>(k) + 1] = cuts[k].attrs[1];
    text_ = std::move(text);
    charBytes_ = std::move(charBytes);
    attrs_ = std::move(attrs);
    widths_ = std::move(widths);

    // The items: those the separators cut in pieces with a separator's item
    // between, each piece's runs those of the item inside it, a run cut
    // shaped again; all moved along past the separators before them.
    std::vector<Item> items;
    items.reserve(items_.size() + 2 * cuts.size());
    std::string_view paragraph(text_);
    std::size_t k = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& old = items_[i];
        const int shift = static_cast<int>(k);  // separators before the item
        if (k == cuts.size() || cuts[k].item != i) {
            old.firstChar += shift;
            old.item->offset += shift * kSeparatorBytes;
            for (Segment& segment : old.segments) segment.firstChar += shift;
            items.push_back(std::move(old));
            continue;
        }
        // The pieces, in the characters of the text before the separators:
        // piece j runs from `from` to `to` and has k separators before it.
        const int oldEnd = old.firstChar + old.numChars;
        std::vector<Segment> segments = std::move(old.segments);
        struct {
            const PangoItem* item = nullptr;  // the first, shaped
            int rise = 0, top = 0, bottom = 0;
        } shapedSeparator;
        std::size_t s = 0;
        int from = old.firstChar;
        for (;;) {
            const bool last = k == cuts.size() || cuts[k].item != i;
            const int to = last ? oldEnd : cuts[k].character;
            const int shift = static_cast<int>(k);
            const int first = from + shift;
            Item piece;
            piece.item =
                from == old.firstChar ? old.item : itemLike(old.item, charBytes_[first], 0, 0);
            piece.item->offset = charBytes_[first];
            piece.item->length = charBytes_[to + shift] - charBytes_[first];
            piece.item->num_chars = to - from;
            piece.firstChar = first;
            piece.numChars = to - from;
            piece.rise = old.rise;
            piece.font = old.font;
            piece.baselineTag = old.baselineTag;
            piece.baseline = old.baseline;
            piece.segments.reserve(static_cast<std::size_t>(
                std::lower_bound(segments.begin() + static_cast<std::ptrdiff_t>(s), segments.end(),
                                 to, [](const Segment& g, int c) { return g.firstChar < c; }) -
                segments.begin() - static_cast<std::ptrdiff_t>(s)));
            for (; s < segments.size() && segments[s].firstChar < to;) {
                Segment& segment = segments[s];
                const int segmentEnd = s + 1 < segments.size() ? segments[s + 1].firstChar : oldEnd;
                const int a = std::max(segment.firstChar, from), b = std::min(segmentEnd, to);
                if (a == segment.firstChar && b == segmentEnd) {
                    piece.segments.push_back({a + shift, std::move(segment.shaped)});
                } else {
                    const std::string_view run = paragraph.substr(
                        charBytes_[a + shift], charBytes_[b + shift] - charBytes_[a + shift]);
                    auto shaped = shapedRun(run, paragraph, piece.item->analysis, piece.font);
                    for (int q = a; q < b; ++q) {
                        const auto at = static_cast<std::size_t>(q - a);
                        widths_[q + shift] =
                            at < shaped->charWidths.size() ? shaped->charWidths[at] : 0;
                    }
                    piece.segments.push_back({a + shift, std::move(shaped)});
                }
                if (segmentEnd > to) break;
                ++s;
            }
            for (std::size_t t = 0; t < piece.segments.size(); ++t) {
                const ShapedRun& shaped = *piece.segments[t].shaped;
                piece.top = t == 0 ? shaped.top : std::min(piece.top, shaped.top);
                piece.bottom = t == 0 ? shaped.bottom : std::max(piece.bottom, shaped.bottom);
            }
            items.push_back(std::move(piece));
            if (last) break;
            // The separator, in the font of the piece before it.
            Item separator;
            separator.item = itemLike(old.item, charBytes_[to + shift], kSeparatorBytes, 1);
            separator.firstChar = to + shift;
            separator.numChars = 1;
            separator.separator = true;
            // The separators of a cut item share its font and attributes,
            // which set how high they stand.
            if (!shapedSeparator.item) {
                shape(separator);
                shapedSeparator.item = separator.item;
                shapedSeparator.rise = separator.rise;
                shapedSeparator.top = separator.top;
                shapedSeparator.bottom = separator.bottom;
            } else {
                separator.rise = shapedSeparator.rise;
                separator.top = shapedSeparator.top;
                separator.bottom = shapedSeparator.bottom;
            }
            items.push_back(std::move(separator));
            from = to;
            ++k;
        }
    }
    items_ = std::move(items);
    sums_.assign(widths_.size() + 1, 0);
    for (std::size_t c = 0; c < widths_.size(); ++c) sums_[c + 1] = sums_[c] + widths_[c];
    breakBytes_ = std::move(bytes);
    lines_.clear();
    setLines();
    return true;
}

}  // namespace text
