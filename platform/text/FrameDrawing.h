#pragma once
// Draws a layout frame into a Cairo context, at the frame's own rectangle:
// text-block backgrounds, text with its colours and underlines, and images.
// Drawing stays on one thread per context (the main thread for views).

#include <cairo.h>

#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/text/LayoutFrame.h"

namespace text {

class FrameDrawingDelegate {
  public:
    virtual ~FrameDrawingDelegate() = default;
    // The picture for an image attachment; null leaves its box empty.
    virtual std::shared_ptr<cairo_surface_t> imageForAttachment(const TextAttachment& attachment) {
        return nullptr;
    }
    // Whether the engine fills a text block's background itself; false when
    // the delegate has drawn it.
    virtual bool shouldDrawBackground(const TextBlock& block, const graphics::Rect& rect,
                                      cairo_t* context, const LayoutFrame& frame) {
        return true;
    }
};

void drawLayoutFrame(cairo_t* context, const LayoutFrame& frame,
                     FrameDrawingDelegate* delegate = nullptr);

}  // namespace text
