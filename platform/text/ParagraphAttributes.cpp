/*
 * Builds the Pango attribute lists, tab stops and character tests that both ways of laying out a
 * paragraph use, so that the two set the same text alike. The text a layout sees can differ from
 * the string: it may start partway into a paragraph, and a line separator may be inserted at each
 * forced break. textWithBreaks builds that text and records the string bytes where separators went
 * in. indexWithBreaks maps a string byte to its place in that text, and paragraphAttributes uses
 * such a mapping to place each run's attributes.
 */
#include "platform/text/ParagraphAttributes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/text/HtmlConversion.h"
#include "platform/text/ParagraphLayout.h"

namespace text {

namespace {

// The list takes ownership of the attribute, so the caller must not free it afterwards.
void insert(PangoAttrList* list, PangoAttribute* attribute, std::size_t start, std::size_t end) {
    attribute->start_index = static_cast<guint>(start);
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attribute);
}

}  // namespace

guint16 colorChannel(double value) {
    // The value is clamped, scaled and rounded half up: 0.5 gives 32767.5 + 0.5, which truncates
    // to 32768.
    return static_cast<guint16>(std::clamp(value, 0.0, 1.0) * 65535.0 + 0.5);
}

int pangoUnits(double points) {
    // Rounds to the nearest unit; with PANGO_SCALE at 1024, 1.5 points gives 1536.
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

graphics::FontDescriptionPtr describeFont(const FontDescriptor& font) {
    // An empty family falls back to the engine's default family, and the size is never below 1
    // point.
    return graphics::FontSystem::description(
        font.family.empty() ? kEngineDefaultFontFamily : font.family.c_str(),
        std::max(1.0, font.pointSize), font.bold, font.italic);
}

bool joinsPrevious(char32_t c) {
    // No mark comes before U+0300.
    if (c < 0x300) return false;
    return g_unichar_ismark(c) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D || c == 0x200C ||
           (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x1F3FB && c <= 0x1F3FF);
}

bool isClosingMark(char32_t c) {
    static const std::u32string kMarks =
        U"，。、；：？！）》」』】〕〉〗〙〛”’…‥・﹐﹑﹒﹔﹕﹖﹗﹚﹜﹞｝］｠｣";
    // This is a linear search of a short list, done for each character tested.
    return kMarks.find(c) != std::u32string::npos;
}

// Hangul is not among them: Korean puts spaces between words.
bool isSetSolid(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) ||  // radicals
           (c >= 0x3000 && c <= 0x30FF) ||  // CJK punctuation, kana
           (c >= 0x3100 && c <= 0x312F) ||  // bopomofo
           (c >= 0x31A0 && c <= 0x31FF) ||  // bopomofo, strokes, kana extensions
           (c >= 0x3400 && c <= 0x4DBF) ||  // ideographs
           (c >= 0x4E00 && c <= 0x9FFF) ||  // ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) ||  // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||  // full-width signs
           (c >= 0x20000 && c <= 0x3FFFF);  // ideographs
}

bool holdsCjk(std::string_view text) {
    for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
        char32_t c = g_utf8_get_char(p);
        // Unlike isSetSolid, this test also counts Hangul Jamo and syllables as CJK.
        if (isSetSolid(c) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0xAC00 && c <= 0xD7AF))
            return true;
    }
    return false;
}

bool isExpandableSpace(char32_t c) {
    return c == U' ' || c == 0x3000;
}

PangoAttribute* noInsertedHyphens() {
    PangoAttribute* attribute = pango_attr_insert_hyphens_new(FALSE);
    attribute->start_index = 0;
    // The range 0 to G_MAXUINT covers any text the attribute is applied to.
    attribute->end_index = G_MAXUINT;
    return attribute;
}

PangoAttrList* paragraphAttributes(PangoContext* context, const PangoFontDescription* baseFont,
                                   const AttributedString& string, std::size_t paragraphStart,
                                   std::size_t from, std::size_t byteFrom, std::size_t byteEnd,
                                   const std::function<std::size_t(std::size_t)>& indexOf,
                                   graphics::Size& space, bool forDrawing) {
    PangoAttrList* list = pango_attr_list_new();
    pango_attr_list_insert(list, noInsertedHyphens());
    const auto& runs = string.runs();
    const TextAttributes* first = string.attributesAt(paragraphStart);
    bool roomForDescent = false;
    double descent = 0;
    // The loop starts at the run that holds `from` and stops at the first run that begins at or
    // past `byteEnd`; each run is clipped to the laid-out bytes before its ends are mapped.
    for (std::size_t i = string.runIndexAt(from); i < runs.size(); ++i) {
        const auto& run = runs[i];
        if (run.byteStart >= byteEnd) break;
        std::size_t start = indexOf(std::max(run.byteStart, byteFrom));
        std::size_t end = indexOf(std::min(run.byteStart + run.byteLength, byteEnd));
        if (end <= start) continue;
        const TextAttributes& a = run.attributes;
        // The layout already carries the first character's font, so only runs whose font differs
        // need a font attribute.
        if (!first || !(a.font == first->font)) {
            insert(list, pango_attr_font_desc_new(describeFont(a.font).get()), start, end);
        }
        if (!a.language.empty()) {
            insert(list, pango_attr_language_new(pango_language_from_string(a.language.c_str())),
                   start, end);
        }
        if (a.baselineOffset != 0)
            insert(list, pango_attr_rise_new(pangoUnits(a.baselineOffset)), start, end);
        if (a.attachment) {
            // The base font's descent is measured once, on the first attachment, and reused for
            // every later one.
            if (!roomForDescent) {
                // A picture sits on the baseline; keep room for the text's
                // descent below it so the line still fits the box.
                PangoFontMetrics* metrics = pango_context_get_metrics(context, baseFont, nullptr);
                descent = pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE);
                pango_font_metrics_unref(metrics);
                roomForDescent = true;
            }
            graphics::Size size = attachmentBoxSize(
                a.attachment->displaySize, {space.width, std::max(1.0, space.height - descent)});
            // A y of minus the height puts the picture's bottom on the baseline.
            PangoRectangle rect{0, -pangoUnits(size.height), pangoUnits(size.width),
                                pangoUnits(size.height)};
            insert(list, pango_attr_shape_new(&rect, &rect), start, end);
        }
        if (forDrawing) {
            if (a.color) {
                insert(list,
                       pango_attr_foreground_new(colorChannel(a.color->r), colorChannel(a.color->g),
                                                 colorChannel(a.color->b)),
                       start, end);
                // An alpha attribute is added only when the colour is not fully opaque.
                if (a.color->a < 1)
                    insert(list, pango_attr_foreground_alpha_new(colorChannel(a.color->a)), start,
                           end);
            }
            if (a.underline)
                insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
        }
    }
    // Inside the loop each attachment subtracts the descent itself; `space` is shrunk only here,
    // once, for the caller.
    if (roomForDescent) space.height = std::max(1.0, space.height - descent);
    return list;
}

std::vector<int> tabStops(const ParagraphStyle& style, double originX, double width) {
    // A default interval that is zero or negative becomes 36.
    double interval = style.defaultTabInterval > 0 ? style.defaultTabInterval : 36.0;
    std::vector<double> stops;
    for (double stop : style.tabStops) {
        // Stops at or left of the origin are dropped; the others are measured from the origin.
        if (stop - originX > 0) stops.push_back(stop - originX);
    }
    double last = stops.empty() ? 0 : stops.back();
    // For example, a width of 100 with interval 36 gives a count of 3, so default stops fall at
    // 36, 72 and 108; with an own stop at 50, only 72 and 108 are added after it.
    int count = std::clamp(static_cast<int>(width / interval) + 1, 1, 256);
    for (int i = 1; i <= count; ++i) {
        if (interval * i > last) stops.push_back(interval * i);
    }
    std::vector<int> units;
    units.reserve(stops.size());
    for (double stop : stops) units.push_back(pangoUnits(stop));
    return units;
}

ParagraphBytes paragraphBytes(const AttributedString& string, const ParagraphSpan& paragraph,
                              std::size_t from) {
    ParagraphBytes bytes;
    bytes.from = std::clamp(from, paragraph.start, paragraph.start + paragraph.length);
    bytes.byteFrom =
        bytes.from == paragraph.start ? paragraph.byteStart : string.byteOffset(bytes.from);
    bytes.byteEnd = paragraph.byteStart + paragraph.byteLength;
    return bytes;
}

std::size_t indexWithBreaks(std::size_t stringByte, std::size_t byteFrom, std::size_t byteEnd,
                            const std::vector<std::size_t>& breakBytes, bool atSeparator) {
    stringByte = std::clamp(stringByte, byteFrom, byteEnd);
    auto inserted =
        std::upper_bound(breakBytes.begin(), breakBytes.end(), stringByte) - breakBytes.begin();
    // For example, with a break at byte 10 and byteFrom 0, byte 10 maps to 10 when `atSeparator`
    // is set and to 10 plus the separator's length otherwise; byte 12 always gets the separator's
    // length added.
    if (atSeparator && inserted > 0 && breakBytes[inserted - 1] == stringByte) --inserted;
    return stringByte - byteFrom +
           static_cast<std::size_t>(inserted) * (sizeof kLineSeparatorUtf8 - 1);
}

std::string textWithBreaks(const AttributedString& string, std::size_t byteFrom,
                           std::size_t byteEnd, const std::vector<std::size_t>& forcedBreaks,
                           std::vector<std::size_t>& breakBytes) {
    std::string text;
    std::size_t copied = byteFrom;
    for (std::size_t offset : forcedBreaks) {
        std::size_t byte = string.byteOffset(offset);
        // This test drops a break at or before the text already copied (including one at byteFrom,
        // and duplicates) and one at or past the end; the breaks must come in ascending order.
        if (byte <= copied || byte >= byteEnd) continue;
        text.append(string.string(), copied, byte - copied);
        text.append(kLineSeparatorUtf8);
        // Entries are appended to `breakBytes`, which is not cleared here.
        breakBytes.push_back(byte);
        copied = byte;
    }
    text.append(string.string(), copied, byteEnd - copied);
    return text;
}

}  // namespace text
