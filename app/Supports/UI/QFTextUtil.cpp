/*
 * Measures text through TextRenderer in one of two layouts: character wrapping for line counts,
 * and word wrapping for heights and size-based pages. Line counts come from the layout's own line
 * count, never from dividing heights. The rect-based pager walks paragraphs and counts lines,
 * while the size-based pager binary-searches the longest run whose height fits. Lengths and page
 * ranges are in UTF-16 units, cut with utf16Substring.
 */
#include "app/Supports/UI/QFTextUtil.h"

#include <cmath>

#include "platform/foundation/Utf16.h"
#include "platform/graphics/TextRenderer.h"

namespace QFTextUtil {

namespace {

using graphics::TextRenderer;

constexpr const char* kSample = "Sample样本";

graphics::TextStyle style(const graphics::Font& font, graphics::LineBreakMode mode) {
    return {font, graphics::TextAlignment::Left, mode, 0};
}

// The height of one laid-out line in the font, used as the line height wherever none is given.
ui::Float sampleHeight(const graphics::Font& font) {
    return TextRenderer::measure(kSample, style(font, graphics::LineBreakMode::WordWrap))
        .size.height;
}

// Lines laid out (see getStringLines for why not a ratio of heights).
int linesOf(const std::string& text, const graphics::Font& font, ui::Float width,
            ui::Float maxHeight) {
    if (text.empty()) return 0;
    return TextRenderer::measure(text, style(font, graphics::LineBreakMode::CharacterWrap), width,
                                 maxHeight)
        .lineCount;
}

int linesOfPrefix(const std::string& text, int length, const graphics::Font& font,
                  const ui::Rect& rect, int lineHeight) {
    // A zero or negative line height counts every prefix as 0 lines.
    if (lineHeight <= 0) return 0;
    const std::string prefix =
        foundation::utf16Substring(text, 0, static_cast<std::size_t>(length));
    return linesOf(prefix, font, rect.width(), rect.height());
}

}  // namespace

int getStringLines(const std::string& text, const graphics::Font& font, int width) {
    // The height of the text divided by the height of one line: here the
    // laid-out line count, since measured heights are rounded up as a whole
    // and a ratio of two rounded heights would come out a line short.
    if (text.empty()) return 0;
    return TextRenderer::measure(text, style(font, graphics::LineBreakMode::CharacterWrap), width,
                                 2000)
        .lineCount;
}

void setNumberOfLinesForLabel(ui::Label& label) {
    const ui::Float line = sampleHeight(label.font());
    // A font that measures 0 high leaves the label's line count as it was; otherwise the frame
    // holds floor(height / line) lines, so 100 / 24 gives 4.
    if (line > 0)
        label.setNumberOfLines(static_cast<int>(std::floor(label.frame().height() / line)));
}

std::vector<TextRange> getPagesOfString(const std::string& text, const graphics::Font& font,
                                        const ui::Size& size) {
    const int total = static_cast<int>(foundation::utf16Length(text));
    // An empty text gives one empty page, not none.
    if (total == 0) return {{0, 0}};
    std::vector<TextRange> pages;
    int offset = 0;
    while (offset < total) {
        // The longest run from the offset whose height fits the box.
        int lo = 0, hi = total - offset;
        while (lo < hi) {
            // mid rounds up so that lo = mid always moves forward: with lo 0 and hi 1, mid is 1.
            const int mid = lo + (hi - lo + 1) / 2;
            const std::string part = foundation::utf16Substring(text, offset, mid);
            const ui::Float h =
                TextRenderer::measure(part, style(font, graphics::LineBreakMode::WordWrap),
                                      size.width)
                    .size.height;
            if (h <= size.height)
                lo = mid;
            else
                hi = mid - 1;
        }
        // Not even one unit fits the box, so the pages found so far are returned and the rest of
        // the text is left out.
        if (lo == 0) break;
        pages.push_back({offset, lo});
        offset += lo;
    }
    return pages;
}

int getLinehelper(int start, int end, const std::string& text, const graphics::Font& font,
                  const ui::Rect& rect, int targetLines, int lineHeight) {
    // Binary search on prefix length; it returns as soon as a prefix takes exactly targetLines
    // lines and one more unit would take more.
    while (start != end) {
        const int mid = start + (end - start + 1) / 2;
        const int lines = linesOfPrefix(text, mid, font, rect, lineHeight);
        if (lines == targetLines &&
            linesOfPrefix(text, mid + 1, font, rect, lineHeight) > targetLines)
            return mid;
        if (lines <= targetLines) {
            if (start == mid) return start;
            start = mid;
        } else {
            end = mid - 1 < start ? start : mid - 1;
            if (end == start) return start;
        }
    }
    return start;
}

std::vector<TextRange> getPagesOfString(const std::string& text, const graphics::Font& font,
                                        const ui::Rect& rect, int maxPage) {
    const ui::Float lineHeight = sampleHeight(font);
    if (lineHeight <= 0) return {};
    const int perPage = static_cast<int>(std::floor(rect.height() / lineHeight));
    std::vector<std::string> paragraphs;
    for (std::size_t start = 0;;) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            paragraphs.push_back(text.substr(start));
            break;
        }
        // Each paragraph keeps its closing '\n', so adding up paragraph lengths gives positions in
        // the whole text.
        paragraphs.push_back(text.substr(start, nl - start + 1));
        start = nl + 1;
    }
    // A paragraph's closing line break ends its last line; the layout
    // would count an empty line after it.
    auto linesOf = [&](const std::string& s) {
        const bool closed = !s.empty() && s.back() == '\n';
        return QFTextUtil::linesOf(closed ? s.substr(0, s.size() - 1) : s, font, rect.width(),
                                   10000);
    };
    std::vector<TextRange> pages;
    int pageStart = 0, position = 0, used = 0;
    auto closePage = [&] {
        if (position > pageStart) pages.push_back({pageStart, position - pageStart});
        pageStart = position;
        used = 0;
    };
    // A maxPage below 1 means there is no page limit.
    auto full = [&] { return maxPage >= 1 && static_cast<int>(pages.size()) >= maxPage; };
    for (std::size_t p = 0; p < paragraphs.size() && !full(); ++p) {
        std::string rest = paragraphs[p];
        while (!rest.empty() && !full()) {
            const int n = linesOf(rest);
            const int length = static_cast<int>(foundation::utf16Length(rest));
            // With fewer lines than the page has left, the whole paragraph joins the page, which
            // stays open unless this is the last paragraph. With 5 lines a page, 2 used and a
            // 2-line paragraph, used becomes 4.
            if (used + n < perPage) {
                position += length;
                used += n;
                if (p + 1 == paragraphs.size()) closePage();
                break;
            }
            // Exactly filling the page closes it, so the next paragraph starts a fresh page.
            if (used + n == perPage) {
                position += length;
                closePage();
                break;
            }
            // The longest prefix that still fits the lines left on the page.
            int take = 0;
            // Grows the prefix one UTF-16 unit at a time and measures each, so the cost rises with
            // the paragraph's length.
            while (take < length &&
                   linesOf(foundation::utf16Substring(rest, 0, take + 1)) <= perPage - used)
                ++take;
            if (take == 0 && position == pageStart) return pages;  // nothing fits at all
            position += take;
            // When take is 0 but the page already holds text, the page is closed and the same rest
            // is tried again on an empty page.
            closePage();
            rest = foundation::utf16Substring(rest, take, length - take);
        }
    }
    return pages;
}

}  // namespace QFTextUtil
