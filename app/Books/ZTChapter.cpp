/*
 * Archives a chapter's spine path, title and index, and turns the chapter's XHTML file into styled
 * text through the platform HTML converter. Rendering reads the book folder, style sheet and
 * language from the ZTBook passed in. It reads the font-size level from ZTBOOKM's shared settings
 * at call time, so the same chapter renders at a different scale after the level changes.
 */
#include "app/Books/ZTChapter.h"

#include <filesystem>
#include <string_view>

#include "app/Books/ZTBOOKM.h"
#include "app/Books/ZTBook.h"
#include "platform/foundation/Files.h"
#include "platform/text/HtmlConversion.h"

ZTChapter::ZTChapter(std::string spinePath, std::optional<std::string> title,
                     std::int32_t chapterIndex)
    : spinePath_(std::move(spinePath)), title_(std::move(title)), chapterIndex_(chapterIndex) {}

ZTChapter::ZTChapter(foundation::KeyedUnarchiver& coder)
    : chapterIndex_(coder.decodeInt32("chapterIndex")) {
    // Missing or non-string keys leave the defaults: an empty path and no title.
    if (auto path = coder.decodeObject("spinePath").string()) spinePath_ = *path;
    if (auto title = coder.decodeObject("title").string()) title_ = *title;
}

void ZTChapter::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeObject("spinePath", spinePath_);
    coder.encodeObject("title", title_);
    coder.encodeInt32("chapterIndex", chapterIndex_);
}

text::AttributedStringPtr ZTChapter::getAttributedString(const ZTBook& book,
                                                         bool /*isPortrait*/) const {
    const std::filesystem::path folder = book.bookFolderPath();
    const std::filesystem::path file = folder / spinePath_;
    auto bytes = foundation::files::readFile(file.string());
    // Callers must handle a null result; an empty file is treated like a missing one.
    if (!bytes || bytes->empty()) return nullptr;

    text::HtmlConversionOptions options;
    // For example, level 3 gives a scale of 1.3.
    options.textScale = textScaleForFontSize(ZTBOOKM::shared().fontSize());
    options.maxImageSize = {550, 900};
    options.defaultFontFamily = "Microsoft YaHei";
    options.linkColorName = "purple";
    options.attachmentFolder = folder.string();
    // Images are looked up beside the chapter first, then in the book folder.
    options.documentFolder = file.parent_path().string();
    // The style sheet path from the book is joined to the book folder, not to the chapter's own
    // folder.
    options.styleSheetPath = (folder / book.cssPath()).string();
    options.elementFlushCallback = text::promoteTallInlineAttachment;
    options.language = book.textLanguage();
    // Views the file bytes as characters in place; `bytes` must outlive the conversion call.
    std::string_view html(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return text::attributedStringFromHtml(html, options);
}

float ZTChapter::textScaleForFontSize(std::int32_t level) {
    static constexpr float kScales[] = {1.0f, 0.8f, 0.6f, 1.3f, 1.6f};
    // The bounds check keeps out-of-range levels such as -1 or 5 from indexing the table; they
    // fall back to 1.0.
    return level >= 0 && level < 5 ? kScales[level] : 1.0f;
}
