/*
 * Checks laid-out frames for line-breaking faults and returns readable messages. lineBreakFaults
 * first walks every line of every frame, flagging drawn Pango runs that carry the need-hyphen flag
 * where no soft hyphen precedes the line end, and grouping line pointers by paragraph start. Then,
 * for each paragraph with two or more lines, it recomputes break opportunities with Pango plus the
 * CJK tailoring and reports CJK lines that begin with a middle dot and lines that split a word
 * that had room on its own line. lineTexts prints each line bracketed for comparison with expected
 * text.
 */
#include "tests/platform/text/LineBreakCheck.h"

#include <pango/pango.h>

#include <map>

#include "platform/foundation/Utf16.h"
#include "platform/text/CjkBreakRules.h"
#include "platform/text/FrameLayouts.h"

namespace texttest {

namespace {

// For each UTF-16 offset of the paragraph's text, whether a line may break
// before it by the Unicode line-breaking rules, as Chinese and Japanese text
// (`cjk`) tailors them.
std::vector<bool> breakOpportunities(std::string_view text, bool cjk) {
    // Pango needs one attribute per code point plus one for the end position.
    int characters = static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(characters) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1,
                        pango_language_from_string("zh-cn"), attrs.data(),
                        static_cast<int>(attrs.size()));
    // The CJK tailoring changes are applied before the attributes are read, so offsets reflect the
    // tailored rules.
    text::applyBreakChanges(text::cjkBreakChanges(text, cjk), attrs.data());
    std::vector<bool> out;
    const char* p = text.data();
    // Maps code points to UTF-16 offsets: a code point above 0xFFFF takes two units, so its second
    // unit gets false; for example, a, then an emoji, then b gives 5 entries for UTF-16 length 4.
    for (int i = 0; i <= characters; ++i) {
        out.push_back(attrs[static_cast<std::size_t>(i)].is_line_break ||
                      attrs[static_cast<std::size_t>(i)].is_mandatory_break);
        if (i == characters) break;
        gunichar c = g_utf8_get_char(p);
        if (c > 0xFFFF) out.push_back(false);  // the low surrogate
        p = g_utf8_next_char(p);
    }
    return out;
}

bool isSoftHyphenBefore(const text::AttributedString& string, std::size_t offset) {
    // The offset > 0 guard keeps offset - 1 from wrapping for a line ending at offset 0.
    return offset > 0 && string.substring({offset - 1, 1}) == "\xC2\xAD";
}

}  // namespace

std::vector<std::string> lineBreakFaults(const std::vector<text::LayoutFramePtr>& frames) {
    std::vector<std::string> faults;
    // Line starts of each paragraph, in order, across frames.
    std::map<std::size_t, std::vector<const text::LayoutLine*>> paragraphs;
    for (const auto& frame : frames) {
        const text::AttributedString& string = *frame->attributedString();
        text::FrameLayouts layouts(*frame, true);
        for (const auto& line : frame->lines()) {
            paragraphs[line.paragraph.start].push_back(&line);
            PangoLayoutLine* drawn = layouts.pangoLine(line);
            if (!drawn) continue;
            for (GSList* r = drawn->runs; r; r = r->next) {
                auto* run = static_cast<PangoGlyphItem*>(r->data);
                if ((run->item->analysis.flags & PANGO_ANALYSIS_FLAG_NEED_HYPHEN) &&
                    !isSoftHyphenBefore(string, line.range.end())) {
                    faults.push_back("hyphen added to the line [" + string.substring(line.range) +
                                     "]");
                }
            }
        }
    }
    // Paragraph text is read from the first frame's string, so all frames are expected to share
    // one string.
    if (frames.empty()) return faults;
    const text::AttributedString& string = *frames.front()->attributedString();
    for (const auto& [start, lines] : paragraphs) {
        // A one-line paragraph has no break to check.
        if (lines.size() < 2) continue;
        const text::ParagraphSpan& span = lines.front()->paragraph;
        const text::TextAttributes* first = string.attributesAt(span.start);
        // Missing attributes at the paragraph start mean the paragraph is treated as not CJK.
        const bool cjk = first && text::keepsMiddleDotsInLine(first->language);
        std::vector<bool> breakable = breakOpportunities(
            std::string_view(string.string()).substr(span.byteStart, span.byteLength), cjk);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::size_t at = lines[i]->range.location - span.start;
            const std::string line = string.substring(lines[i]->range);
            const gunichar c = line.empty() ? 0 : g_utf8_get_char(line.c_str());
            if (cjk && (c == 0x00B7 || c == 0x2027 || c == 0x30FB || c == 0xFF65)) {
                faults.push_back("line begins with a middle dot, at " +
                                 std::to_string(lines[i]->range.location) + ": [" +
                                 string.substring(lines[i - 1]->range) + "][" + line + "]");
            }
            // A line starting past the table or at a legal break is fine.
            if (at >= breakable.size() || breakable[at]) continue;
            // Walks back to the nearest break opportunity, the start of the word the line split.
            std::size_t wordStart = at;
            while (wordStart > 0 && !breakable[wordStart]) --wordStart;
            std::size_t previousLine = lines[i - 1]->range.location - span.start;
            // If that word starts after the previous line's start, a break before it was
            // available: for example, with the previous line at 0, a break at 5 and this line at
            // 8, wordStart 5 > 0 is a fault; a word as long as a whole line is allowed to split.
            if (wordStart > previousLine) {
                faults.push_back("word broken though it fits a line, at " +
                                 std::to_string(lines[i]->range.location) + ": [" +
                                 string.substring(lines[i - 1]->range) + "][" +
                                 string.substring(lines[i]->range) + "]");
            }
        }
    }
    return faults;
}

std::string lineTexts(const std::vector<text::LayoutFramePtr>& frames) {
    std::string out;
    for (const auto& frame : frames) {
        for (const auto& line : frame->lines()) {
            std::string text = frame->attributedString()->substring(line.range);
            while (!text.empty() && text.back() == '\n') text.pop_back();
            out += "[" + text + "]";
        }
    }
    return out;
}

}  // namespace texttest
