#pragma once
// One comment in the book page's comment section: the author's avatar,
// name and time on the first line, the text under them.

#include <memory>

#include "app/Store/ZTComment.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Orientation.h"

class ZTCommentView : public ui::View {
  public:
    static constexpr ui::Float kMaxTextHeight = 400;

    explicit ZTCommentView(const ui::Rect& frame = {});

    // Fills and places the views for the orientation; the room the comment
    // takes in the list.
    ui::Float updateWithComment(const ZTComment& comment, ui::InterfaceOrientation orientation);
    // The room a comment whose text is `textHeight` high takes.
    static ui::Float roomFor(ui::Float textHeight);

    const std::shared_ptr<ui::ImageView>& logoView() const { return logoView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

    std::string typeName() const override { return "ZTCommentView"; }

  private:
    std::shared_ptr<ui::ImageView> logoView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
};
