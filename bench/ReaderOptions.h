#pragma once
// The options the reader converts a chapter with, at the default font
// level, for the benchmarks that make their own chapters.

#include "platform/text/HtmlConversion.h"

inline text::HtmlConversionOptions readerOptions() {
    text::HtmlConversionOptions options;
    options.textScale = 1.0;
    options.maxImageSize = {550, 900};
    options.defaultFontFamily = "Microsoft YaHei";
    options.linkColorName = "purple";
    return options;
}
