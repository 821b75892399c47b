#pragma once
// Shows one page of styled text: draws a layout frame at the view's own
// origin and places over it the views its delegate makes for the page's
// links and attachments. A new frame replaces the page and the views made
// for the old one; no frame leaves the view empty. Main thread only (the
// frame itself may have been laid out on any thread).
//
//   auto page = std::make_shared<ui::TextContentView>(ui::Rect{75, 93, 618, 838});
//   page->setDelegate(reader);          // weak
//   page->setLayoutFrame(frame);        // the views are asked for on the next layout pass

#include <memory>
#include <vector>

#include "platform/text/LayoutFrame.h"
#include "platform/ui/View.h"

namespace graphics {
class Painter;
}

namespace ui {

class TextContentView;

class TextContentViewDelegate {
  public:
    virtual ~TextContentViewDelegate() = default;
    // A view over a link run, whose rectangle is given in the content
    // view's coordinates; null for none.
    virtual ViewPtr viewForAttributedString(TextContentView& view, const text::LinkRun& run,
                                            const Rect& frame) {
        return nullptr;
    }
    // A view over an attachment (in the content view's coordinates); null for none.
    virtual ViewPtr viewForAttachment(TextContentView& view, const text::AttachmentRun& run,
                                      const Rect& frame) {
        return nullptr;
    }
    // Whether the view fills the text block's background itself; false when
    // the delegate has drawn it with the painter.
    virtual bool shouldDrawBackgroundForTextBlock(TextContentView& view,
                                                  const text::TextBlock& block, const Rect& frame,
                                                  graphics::Painter& painter,
                                                  const text::LayoutFrame& layoutFrame) {
        return true;
    }
};

class TextContentView : public View {
  public:
    explicit TextContentView(const Rect& frame = {});

    const text::LayoutFramePtr& layoutFrame() const { return layoutFrame_; }
    void setLayoutFrame(text::LayoutFramePtr frame);

    std::shared_ptr<TextContentViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextContentViewDelegate> delegate);

    // The views the delegate made for the page shown, once laid out.
    const std::vector<ViewPtr>& customViews() const { return customViews_; }
    // Where the layout frame's rectangle puts a rectangle of its page in this view.
    Rect viewRectForFrameRect(const Rect& rect) const;

    void layoutSubviews() override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "TextContentView"; }

  private:
    void removeCustomViews();
    void makeCustomViews();
    void place(ViewPtr view);

    text::LayoutFramePtr layoutFrame_;
    std::weak_ptr<TextContentViewDelegate> delegate_;
    std::vector<ViewPtr> customViews_;
    bool customViewsMade_ = false;
};

}  // namespace ui
