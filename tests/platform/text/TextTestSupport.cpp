#include "tests/platform/text/TextTestSupport.h"

#include <gtest/gtest.h>

#include "platform/foundation/Utf16.h"

namespace texttest {

text::HtmlConversionOptions readerOptions(double scale, const std::string& folder) {
    text::HtmlConversionOptions options;
    options.textScale = scale;
    options.maxImageSize = {550, 900};
    options.defaultFontFamily = "Microsoft YaHei";
    options.linkColorName = "purple";
    options.attachmentFolder = folder;
    options.documentFolder = folder;
    options.elementFlushCallback = text::promoteTallInlineAttachment;
    return options;
}

text::AttributedStringPtr convert(const std::string& html,
                                  const text::HtmlConversionOptions& options) {
    return text::attributedStringFromHtml(html, options);
}

text::AttributedStringPtr convert(const std::string& html, double scale) {
    return convert(html, readerOptions(scale));
}

void writePng(const std::string& path, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

std::vector<text::LayoutFramePtr> paginate(const text::AttributedStringPtr& string,
                                           const graphics::Rect& rect) {
    std::vector<text::LayoutFramePtr> frames;
    auto layouter = std::make_shared<text::Layouter>(string);
    std::size_t offset = 0;
    while (offset < string->length()) {
        auto frame = text::LayoutFrame::make(rect, layouter, {offset, 0});
        if (!frame) break;
        std::size_t length = frame->visibleRange().length;
        frames.push_back(frame);
        if (length == 0) break;  // reported by expectTiling
        offset += length;
    }
    return frames;
}

void expectTiling(const std::vector<text::LayoutFramePtr>& frames,
                  const text::AttributedString& string, const std::string& where) {
    std::size_t expected = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        text::TextRange range = frames[i]->visibleRange();
        ASSERT_EQ(range.location, expected) << where << ", frame " << i;
        ASSERT_GT(range.length, 0u) << where << ", frame " << i;
        EXPECT_EQ(frames[i]->recordedRange(), range) << where << ", frame " << i;
        expected = range.end();
    }
    EXPECT_EQ(expected, string.length()) << where;
}

const text::TextAttributes* attributesOf(const text::AttributedString& string,
                                         const std::string& needle) {
    auto byte = string.string().find(needle);
    if (byte == std::string::npos) return nullptr;
    return string.attributesAt(string.utf16Offset(byte));
}

const text::ParagraphStyle* paragraphOf(const text::AttributedString& string,
                                        const std::string& needle) {
    const text::TextAttributes* attributes = attributesOf(string, needle);
    return attributes ? attributes->paragraphStyle.get() : nullptr;
}

}  // namespace texttest
