/*
 * Supplies the built-in element styles and builds per-book sheets on top of them. The built-in CSS
 * is parsed once; bookStyleSheet copies that sheet, merges the book's CSS and an optional link
 * colour rule over it, and keeps the last few results in a small mutex-guarded cache so repeated
 * requests share one sheet.
 */
#include "platform/text/DefaultStyleSheet.h"

#include <deque>
#include <mutex>
#include <string>
#include <utility>

#include "platform/text/CssColor.h"

namespace text {

namespace {

constexpr const char* kDefaultCss = R"css(
html, body, div, p, h1, h2, h3, h4, h5, h6, blockquote, pre, ul, ol, dl, dt, dd,
address, center, section, article, header, footer, nav, aside, figure, figcaption,
main, hgroup, hr, form, fieldset, legend, caption, details, summary, noscript { display: block; }
li { display: list-item; text-indent: 0; }
table { display: table; }
tr { display: table-row; }
thead, tbody, tfoot { display: table-row-group; }
td, th { display: table-cell; }
head, script, style, title, meta, link, base, template { display: none; }

p { margin-top: 0.5em; margin-bottom: 0.5em; }
h1 { font-size: 2em; margin: 0.67em 0; }
h2 { font-size: 1.5em; margin: 0.83em 0; }
h3 { font-size: 1.17em; margin: 1em 0; }
h4 { margin: 1.33em 0; }
h5 { font-size: 0.83em; margin: 1.67em 0; }
h6 { font-size: 0.67em; margin: 2.33em 0; }
h1, h2, h3, h4, h5, h6 { font-weight: bold; text-indent: 0; page-break-after: avoid; }

b, strong, th { font-weight: bold; }
th { text-align: center; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins, a { text-decoration: underline; }
pre, code, tt, kbd, samp { font-family: monospace; }
pre { white-space: pre; margin: 1em 0; text-indent: 0; }
blockquote { margin: 1em 40px; }
ul, ol { margin: 1em 0; padding-left: 40px; }
dl { margin: 1em 0; }
dd { margin-left: 40px; }
dt, dd, caption, figcaption, tr, td, th { text-indent: 0; }
center, caption { text-align: center; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
big { font-size: larger; }
small { font-size: smaller; }
hr { margin: 0.5em 0; }
)css";

}  // namespace

// A function-local static is initialised once, even when first calls race, and lives until the
// program ends.
const CssStyleSheet& defaultStyleSheet() {
    static const CssStyleSheet sheet = CssStyleSheet::parse(kDefaultCss);
    return sheet;
}

std::shared_ptr<const CssStyleSheet> bookStyleSheet(std::string_view bookCss,
                                                    std::string_view linkColorName) {
    static constexpr std::size_t kKept = 4;
    static std::mutex mutex;
    static std::deque<std::pair<std::string, std::shared_ptr<const CssStyleSheet>>> kept;
    std::string key(bookCss);
    // The '\0' separates the two inputs, so ("ab", "c") and ("a", "bc") give different keys.
    key += '\0';
    key += linkColorName;
    {
        std::lock_guard lock(mutex);
        // A hit is not moved to the front, so eviction follows insertion order rather than use.
        for (const auto& [k, sheet] : kept) {
            if (k == key) return sheet;
        }
    }
    // The lock is not held while parsing, so building one sheet does not block lookups from other
    // threads.
    auto sheet = std::make_shared<CssStyleSheet>(defaultStyleSheet());
    if (!bookCss.empty()) sheet->merge(CssStyleSheet::parse(bookCss));
    if (!linkColorName.empty()) {
        // An unrecognised colour name adds no rule; merged last, the link rule beats the book's
        // "a" rules of equal specificity unless those are important.
        if (auto color = cssColor(linkColorName)) {
            sheet->merge(CssStyleSheet::parse("a { color: " + color->hexString() + "; }"));
        }
    }
    std::lock_guard lock(mutex);
    // Newest first; once more than four are kept, the oldest is dropped.
    kept.emplace_front(std::move(key), sheet);
    if (kept.size() > kKept) kept.pop_back();
    return sheet;
}

}  // namespace text
