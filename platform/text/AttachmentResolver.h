#pragma once
// Makes the attachment of an img, video, iframe or object element: resolves
// its source inside the book, learns the image size and fits it to the page.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/HtmlConversion.h"
#include "platform/text/TextAttachment.h"

namespace text {

class AttachmentResolver {
  public:
    explicit AttachmentResolver(const HtmlConversionOptions& options);

    // Width and height as the document gives them, if it does.
    std::shared_ptr<TextAttachment> make(AttachmentKind kind, std::string_view source,
                                         std::optional<double> width,
                                         std::optional<double> height) const;

    // The file a relative source names: the document's folder first, then
    // the attachment folder. Nothing for sources with a URL scheme, and for
    // paths that would leave the attachment folder.
    std::optional<std::string> resolveFile(std::string_view source) const;

  private:
    std::string attachmentFolder_;
    std::string documentFromAttachment_;  // the document folder relative to the attachment folder
    bool useDocumentFolder_ = false;
    graphics::Size maxImageSize_;
};

}  // namespace text
