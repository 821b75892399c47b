#pragma once
// A control over a link of a page of styled text: it holds the link's
// address and identifier, takes touches over at least its minimum hit size
// even when the link's text is smaller, and while highlighted draws the
// link's text in its highlighted style over the page.
//
//   auto button = std::make_shared<ui::TextLinkButton>(run.rect);
//   button->setURL(run.link.address);
//   button->setMinimumHitSize({25, 25});
//   button->addTarget(reader, &Reader::linkPushed, ui::TouchUpInside);

#include <string>

#include "platform/text/AttributedString.h"
#include "platform/ui/Control.h"

namespace ui {

class TextLinkButton : public Control {
  public:
    explicit TextLinkButton(const Rect& frame = {});

    const std::string& URL() const { return url_; }
    void setURL(std::string url) { url_ = std::move(url); }
    const std::string& GUID() const { return guid_; }
    void setGUID(std::string guid) { guid_ = std::move(guid); }
    Size minimumHitSize() const { return minimumHitSize_; }
    void setMinimumHitSize(const Size& size) { minimumHitSize_ = size; }

    const text::AttributedStringPtr& attributedString() const { return string_; }
    void setAttributedString(text::AttributedStringPtr string) { string_ = std::move(string); }
    const text::AttributedStringPtr& highlightedAttributedString() const {
        return highlightedString_;
    }
    void setHighlightedAttributedString(text::AttributedStringPtr string) {
        highlightedString_ = std::move(string);
    }

    // The bounds grown about their centre to the minimum hit size.
    Rect hitRect() const;
    bool pointInside(const Point& point) const override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "TextLinkButton"; }
    std::string inspectText() const override { return url_; }

  private:
    std::string url_;
    std::string guid_;
    Size minimumHitSize_;
    text::AttributedStringPtr string_;
    text::AttributedStringPtr highlightedString_;
};

}  // namespace ui
