/*
 * Turns the source of an image or other attachment in converted HTML into a TextAttachment. A data
 * URL is decoded into bytes, while a relative address is mapped to a file under the attachment
 * folder, tried first below the document's folder when that folder lies inside it. The constructor
 * works out that sub-folder once and resolveFile uses it. make combines the resolved data or file
 * with the given dimensions and the image's own size to set the original and display sizes.
 */
#include "platform/text/AttachmentResolver.h"

#include <cctype>
#include <filesystem>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "platform/text/ImageSize.h"

namespace text {

namespace {

// A scheme is a letter followed by letters, digits, "+", "-" or "." up to a ":". "img/a.png" and
// "a.png" have none, so they are treated as relative.
bool hasScheme(std::string_view source) {
    if (source.empty() || !std::isalpha(static_cast<unsigned char>(source[0]))) return false;
    for (char c : source) {
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path part of a relative address: without query and fragment, with
// percent escapes decoded.
std::string pathOfRelativeAddress(std::string_view source) {
    source = source.substr(0, source.find_first_of("?#"));
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '%' && i + 2 < source.size() && hexValue(source[i + 1]) >= 0 &&
            hexValue(source[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(source[i + 1]) * 16 + hexValue(source[i + 2]));
            i += 2;
        } else {
            out += source[i];
        }
    }
    return out;
}

std::shared_ptr<const foundation::Bytes> inlineData(std::string_view source) {
    // Only base64 data URLs are read; any other kind, or one that fails to decode, gives no data.
    auto marker = source.find("base64,");
    if (marker == std::string_view::npos) return nullptr;
    auto bytes = foundation::base64Decode(source.substr(marker + 7));
    if (!bytes) return nullptr;
    return std::make_shared<const foundation::Bytes>(std::move(*bytes));
}

graphics::Size documentSize(std::optional<double> width, std::optional<double> height,
                            std::optional<graphics::Size> intrinsic) {
    // Without an intrinsic size the shape is taken as square.
    graphics::Size known = intrinsic.value_or(graphics::Size{1, 1});
    if (width && height) return {*width, *height};
    // A missing side follows the intrinsic aspect ratio: width 50 on a 200 by 100 image gives
    // height 25.
    if (width) return {*width, known.width > 0 ? *width * known.height / known.width : *width};
    if (height) return {known.height > 0 ? *height * known.width / known.height : *height, *height};
    return known;
}

}  // namespace

AttachmentResolver::AttachmentResolver(const HtmlConversionOptions& options)
    : attachmentFolder_(options.attachmentFolder), maxImageSize_(options.maxImageSize) {
    if (!options.documentFolder.empty() && !attachmentFolder_.empty()) {
        auto relative =
            std::filesystem::path(options.documentFolder)
                .lexically_normal()
                .lexically_relative(std::filesystem::path(attachmentFolder_).lexically_normal());
        std::string text = relative.generic_string();
        // Used only when the document folder lies inside the attachment folder. Folders "/a" and
        // "/a/docs" give "docs", and the same folder gives "." and so an empty prefix. A folder
        // outside starts with ".." and is ignored.
        if (!relative.empty() && text.rfind("..", 0) != 0) {
            useDocumentFolder_ = true;
            documentFromAttachment_ = text == "." ? "" : text;
        }
    }
}

std::optional<std::string> AttachmentResolver::resolveFile(std::string_view source) const {
    if (attachmentFolder_.empty() || source.empty() || hasScheme(source)) return std::nullopt;
    std::string path = pathOfRelativeAddress(source);
    // A file below the document's folder wins; otherwise the path is taken from the attachment
    // folder itself.
    if (useDocumentFolder_ && !documentFromAttachment_.empty()) {
        auto inDocumentFolder = foundation::files::confinedPath(
            attachmentFolder_, documentFromAttachment_ + "/" + path);
        if (inDocumentFolder && foundation::files::fileExists(*inDocumentFolder))
            return inDocumentFolder;
    }
    return foundation::files::confinedPath(attachmentFolder_, path);
}

std::shared_ptr<TextAttachment> AttachmentResolver::make(AttachmentKind kind,
                                                         std::string_view source,
                                                         std::optional<double> width,
                                                         std::optional<double> height) const {
    auto attachment = std::make_shared<TextAttachment>();
    attachment->kind = kind;
    attachment->source = source;
    std::optional<graphics::Size> intrinsic;
    if (source.rfind("data:", 0) == 0) {
        attachment->data = inlineData(source);
        if (attachment->data) intrinsic = imageSizeOfData(*attachment->data);
    } else if (auto file = resolveFile(source)) {
        attachment->filePath = *file;
        // A file image's own size is read only when width or height is missing, since only then is
        // it needed.
        if (kind == AttachmentKind::Image && !(width && height)) intrinsic = imageSizeOfFile(*file);
    }
    attachment->originalSize = documentSize(width, height, intrinsic);
    attachment->displaySize = fitImageSize(attachment->originalSize, maxImageSize_);
    return attachment;
}

}  // namespace text
