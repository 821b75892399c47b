#pragma once
// An object embedded in styled text (an image, a video, a frame). Its place in
// the text is one U+FFFC character; its display size is the box it takes in a
// line.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

namespace text {

enum class AttachmentKind { Image, Video, Iframe, Object };

struct TextAttachment {
    AttachmentKind kind = AttachmentKind::Image;
    // The source address as the document wrote it.
    std::string source;
    // The file it resolved to inside the book; empty when it is not a file
    // (a remote address, inline data, or a path that was refused).
    std::string filePath;
    // Decoded bytes of an inline ("data:") source.
    std::shared_ptr<const foundation::Bytes> data;
    graphics::Size originalSize;
    graphics::Size displaySize;
    // The address of the link the attachment sits in, if any.
    std::string hyperLink;
};

}  // namespace text
