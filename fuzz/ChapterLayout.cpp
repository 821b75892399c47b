// A chapter from arbitrary bytes: the style sheet before the first NUL byte,
// the HTML after it (all of it HTML when there is none). Converted to styled
// text with the reader's options, cut into pages as the reader cuts them, and
// the first page drawn.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/text/FrameDrawing.h"
#include "platform/text/HtmlConversion.h"
#include "platform/text/LayoutFrame.h"

namespace {

// Enough pages to reach every kind of break; long inputs stop there.
constexpr int kMaxPages = 24;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& home = fuzzsupport::setUp();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view css, html = input;
    if (auto nul = input.find('\0'); nul != std::string_view::npos) {
        css = input.substr(0, nul);
        html = input.substr(nul + 1);
    }
    const std::string sheet = home + "/chapter.css";
    {
        std::ofstream out(sheet, std::ios::binary | std::ios::trunc);
        out.write(css.data(), static_cast<std::streamsize>(css.size()));
    }
    text::HtmlConversionOptions options;
    options.textScale = 1.0;
    options.maxImageSize = {550, 900};
    options.defaultFontFamily = "Microsoft YaHei";
    options.linkColorName = "purple";
    options.attachmentFolder = home;
    options.documentFolder = home;
    options.styleSheetPath = sheet;
    options.elementFlushCallback = text::promoteTallInlineAttachment;
    auto string = text::attributedStringFromHtml(html, options);
    if (!string) return 0;

    const graphics::Rect page(0, 0, 560, 860);
    auto layouter = std::make_shared<text::Layouter>(string);
    std::size_t offset = 0;
    text::LayoutFramePtr first;
    for (int n = 0; n < kMaxPages && offset < string->length(); ++n) {
        auto frame = text::LayoutFrame::make(page, layouter, {offset, 0});
        if (!frame) break;
        const auto range = frame->visibleRange();
        // A page always advances: the reader's page count relies on it.
        if (range.location != offset || range.length == 0) __builtin_trap();
        (void)frame->linkRuns();
        (void)frame->attachmentRuns();
        if (!first) first = frame;
        offset = range.location + range.length;
    }
    if (first) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 560, 860);
        cairo_t* context = cairo_create(surface);
        text::drawLayoutFrame(context, *first);
        cairo_destroy(context);
        cairo_surface_destroy(surface);
    }
    return 0;
}
