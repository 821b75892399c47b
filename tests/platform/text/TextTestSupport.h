#pragma once
// Helpers of the text engine's tests.

#include <cairo.h>

#include <string>

#include "platform/text/HtmlConversion.h"
#include "platform/text/LayoutFrame.h"
#include "tests/platform/text/EpubFolder.h"

namespace texttest {

// The reader's text frames in portrait and landscape at the default size,
// and the scales of its five font levels.
inline const graphics::Rect kPortrait(0, 0, 618, 838);
inline const graphics::Rect kLandscape(0, 0, 421, 596);
inline constexpr double kScales[] = {1.0, 0.8, 0.6, 1.3, 1.6};

// Code points as UTF-8.
std::string utf8(const std::u32string& text);

// The reader's conversion options for a chapter in `folder`.
text::HtmlConversionOptions readerOptions(double scale, const std::string& folder = "");

text::AttributedStringPtr convert(const std::string& html,
                                  const text::HtmlConversionOptions& options);
text::AttributedStringPtr convert(const std::string& html, double scale = 1.0);
// A chapter of an unzipped book, converted as the reader converts it; null
// where the chapter cannot be read.
text::AttributedStringPtr convertChapter(const epubfolder::Book& book, const std::string& chapter,
                                         double scale);

// A PNG of the given size.
void writePng(const std::string& path, int width, int height);

// Cuts a whole string into frames of one rectangle, as the reader does.
std::vector<text::LayoutFramePtr> paginate(const text::AttributedStringPtr& string,
                                           const graphics::Rect& rect);

// The frames tile the string: each starts where the previous ended, none is
// empty, and the last ends at the end. Failures are reported with `where`.
void expectTiling(const std::vector<text::LayoutFramePtr>& frames,
                  const text::AttributedString& string, const std::string& where);

// Paragraph style of the paragraph holding the first occurrence of `needle`.
const text::ParagraphStyle* paragraphOf(const text::AttributedString& string,
                                        const std::string& needle);
const text::TextAttributes* attributesOf(const text::AttributedString& string,
                                         const std::string& needle);

// A paragraph laid out in `box` and drawn line under line twice, by the
// engine's own breaker from its glyphs and by Pango's renderer from Pango's
// layout of the same lines: empty where the pictures are the same, else
// what differs. `ownLines` counts the lines the engine drew itself (it
// leaves a line with a missing glyph to Pango).
std::string drawingDifference(const text::AttributedString& string, const text::ParagraphSpan& span,
                              graphics::Size box, std::size_t* ownLines = nullptr);

}  // namespace texttest
