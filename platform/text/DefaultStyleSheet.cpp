#include "platform/text/DefaultStyleSheet.h"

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

const CssStyleSheet& defaultStyleSheet() {
    static const CssStyleSheet sheet = CssStyleSheet::parse(kDefaultCss);
    return sheet;
}

}  // namespace text
