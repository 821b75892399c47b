/*
 * Draws a layout frame shifted so its origin lands at the view's top-left. On the first layout
 * pass after the frame or delegate changes, it asks the delegate for a view over each link run and
 * attachment run. customViewsMade_ marks those views as built; setLayoutFrame and setDelegate
 * remove them and clear the flag, so layoutSubviews builds them again.
 */
#include "platform/ui/TextContentView.h"

#include "platform/graphics/Painter.h"
#include "platform/text/FrameDrawing.h"

namespace ui {

namespace {

// Hands the engine's background question to the view's delegate.
class BackgroundDrawing : public text::FrameDrawingDelegate {
  public:
    BackgroundDrawing(TextContentView& view, TextContentViewDelegate& delegate)
        : view_(view), delegate_(delegate) {}

    bool shouldDrawBackground(const text::TextBlock& block, const graphics::Rect& rect,
                              cairo_t* context, const text::LayoutFrame& frame) override {
        graphics::Painter painter(context);
        return delegate_.shouldDrawBackgroundForTextBlock(view_, block, rect, painter, frame);
    }

  private:
    TextContentView& view_;
    TextContentViewDelegate& delegate_;
};

}  // namespace

TextContentView::TextContentView(const Rect& frame) : View(frame) {}

void TextContentView::setLayoutFrame(text::LayoutFramePtr frame) {
    // The same frame keeps the views already made.
    if (frame == layoutFrame_) return;
    removeCustomViews();
    layoutFrame_ = std::move(frame);
    setNeedsLayout();
}

void TextContentView::setDelegate(std::weak_ptr<TextContentViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    removeCustomViews();
    setNeedsLayout();
}

Rect TextContentView::viewRectForFrameRect(const Rect& rect) const {
    if (!layoutFrame_) return rect;
    const Point origin = layoutFrame_->frame().origin;
    // Subtracts the frame origin: with origin (75, 93), a run at (100, 120) lands at (25, 27).
    return rect.offsetBy(-origin.x, -origin.y);
}

void TextContentView::removeCustomViews() {
    for (auto& view : customViews_) view->removeFromSuperview();
    customViews_.clear();
    customViewsMade_ = false;
}

void TextContentView::place(ViewPtr view) {
    if (!view) return;
    addSubview(view);
    customViews_.push_back(std::move(view));
}

void TextContentView::makeCustomViews() {
    // Set before the early return, so without a delegate or frame no layout pass tries again until
    // the frame or delegate changes.
    customViewsMade_ = true;
    auto delegate = delegate_.lock();
    if (!delegate || !layoutFrame_) return;
    for (const text::LinkRun& run : layoutFrame_->linkRuns())
        place(delegate->viewForAttributedString(*this, run, viewRectForFrameRect(run.rect)));
    for (const text::AttachmentRun& run : layoutFrame_->attachmentRuns())
        place(delegate->viewForAttachment(*this, run, viewRectForFrameRect(run.rect)));
}

void TextContentView::layoutSubviews() {
    if (!customViewsMade_) makeCustomViews();
}

void TextContentView::draw(graphics::Painter& painter) {
    if (!layoutFrame_) return;
    const Point origin = layoutFrame_->frame().origin;
    // Save and restore keep the translation from reaching drawing done after this view's.
    painter.save();
    painter.translate(-origin.x, -origin.y);
    auto delegate = delegate_.lock();
    // Without a delegate the engine gets no background question.
    if (delegate) {
        BackgroundDrawing drawing(*this, *delegate);
        text::drawLayoutFrame(painter.context(), *layoutFrame_, &drawing);
    } else {
        text::drawLayoutFrame(painter.context(), *layoutFrame_);
    }
    painter.restore();
}

}  // namespace ui
