/*
 * Draws a laid-out frame in three passes: backgrounds, then text, then images, so text lies over
 * its block fill and images over both. A text line is drawn from the engine's own shaped paragraph
 * where that paragraph can draw it, and otherwise from the Pango layout line; each line counts the
 * path it took. Table lines go to drawTableRow. The optional delegate decides, block by block,
 * whether the engine fills a background, and it supplies the image surfaces.
 */
#include "platform/text/FrameDrawing.h"

#include <pango/pangocairo.h>

#include "platform/text/EnginePaths.h"
#include "platform/text/FrameLayouts.h"
#include "platform/text/TableLayout.h"

namespace text {

namespace {

void drawBackgrounds(cairo_t* context, const LayoutFrame& frame, FrameDrawingDelegate* delegate) {
    for (const TextBlockRun& run : frame.textBlockRuns()) {
        // The delegate is asked before the colour check, even for blocks with no colour, so it can
        // draw a background of its own.
        if (delegate && !delegate->shouldDrawBackground(*run.block, run.rect, context, frame))
            continue;
        if (!run.block->backgroundColor) continue;
        const graphics::Color& c = *run.block->backgroundColor;
        // Save and restore keep this fill's source and path out of later runs and passes.
        cairo_save(context);
        cairo_set_source_rgba(context, c.r, c.g, c.b, c.a);
        cairo_rectangle(context, run.rect.x(), run.rect.y(), run.rect.width(), run.rect.height());
        cairo_fill(context);
        cairo_restore(context);
    }
}

void drawText(cairo_t* context, const LayoutFrame& frame) {
    // One FrameLayouts for the whole frame, so lines of the same paragraph share a layout and a
    // single context lease.
    FrameLayouts layouts(frame, true);
    cairo_save(context);
    cairo_set_source_rgb(context, 0, 0, 0);
    for (const LayoutLine& line : frame.lines()) {
        if (line.table) {
            drawTableRow(context, frame, line);
            continue;
        }
        if (const ShapedParagraph* shaped = layouts.shapedFor(line)) {
            // When drawLine declines, the line falls through to Pango and is counted as Pango
            // drawing.
            if (shaped->drawLine(context, line.lineIndex, line.rect.x(), line.baseline)) {
                countEnginePath(EnginePath::OwnDrawing);
                continue;
            }
        }
        countEnginePath(EnginePath::PangoDrawing);
        PangoLayoutLine* pangoLine = layouts.pangoLine(line);
        // A line beyond the end of its layout draws nothing.
        if (!pangoLine) continue;
        cairo_move_to(context, line.rect.x(), line.baseline);
        pango_cairo_show_layout_line(context, pangoLine);
    }
    cairo_restore(context);
}

void drawImages(cairo_t* context, const LayoutFrame& frame, FrameDrawingDelegate* delegate) {
    // Without a delegate no image can be supplied, so the image pass is skipped entirely.
    if (!delegate) return;
    for (const AttachmentRun& run : frame.attachmentRuns()) {
        if (run.attachment->kind != AttachmentKind::Image || run.rect.isEmpty()) continue;
        auto image = delegate->imageForAttachment(*run.attachment);
        if (!image || cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) continue;
        int width = cairo_image_surface_get_width(image.get());
        int height = cairo_image_surface_get_height(image.get());
        if (width <= 0 || height <= 0) continue;
        cairo_save(context);
        cairo_translate(context, run.rect.x(), run.rect.y());
        // Stretches the picture to the box on each axis. For example, a 200×100 image in a 50×50
        // box scales by 0.25 and 0.5, so the box's proportions win.
        cairo_scale(context, run.rect.width() / width, run.rect.height() / height);
        cairo_set_source_surface(context, image.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
        cairo_paint(context);
        cairo_restore(context);
    }
}

}  // namespace

void drawLayoutFrame(cairo_t* context, const LayoutFrame& frame, FrameDrawingDelegate* delegate) {
    drawBackgrounds(context, frame, delegate);
    drawText(context, frame);
    drawImages(context, frame, delegate);
}

}  // namespace text
