/*
 * Lays out one comment. The constructor builds the avatar, name, time and text views with fixed
 * styles. updateWithComment fills them from a ZTComment and places them for portrait or landscape:
 * the name and time are measured on one line, and the text is wrapped at a fixed width. The view
 * is then resized to the text height plus 20. The returned list room comes from roomFor, which
 * adds more space when the text is short.
 */
#include "app/Store/ZTCommentView.h"

#include "app/Store/ZTRoundedImageView.h"
#include "app/Store/ZTTextMeasure.h"
#include "app/Supports/NSDateHelper.h"
#include "app/Supports/UI/RGBColor.h"
#include "app/Supports/UI/ZTUIElements.h"
#include "app/Supports/WebImage/UIImageViewWebCache.h"

namespace {

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& color) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setFont(graphics::Font::systemFont(size));
    l->setTextColor(color);
    l->setBackgroundColor(ui::Color::clear());
    return l;
}

}  // namespace

ZTCommentView::ZTCommentView(const ui::Rect& frame)
    : ui::View(frame),
      logoView_(std::make_shared<ZTRoundedImageView>(ui::Rect{46, 2, 46, 46}, 4)),
      titleLabel_(label({68, 2, 0, 30}, 18, RGBColor(71, 71, 71))),
      timeLabel_(label({frame.width() - 100, 2, 100, 30}, 14, RGBColor(148, 148, 148))),
      contentLabel_(label({}, 16, RGBColor(119, 119, 119))) {
    logoView_->setClipsToBounds(true);
    contentLabel_->setNumberOfLines(0);
    addSubview(logoView_);
    addSubview(titleLabel_);
    addSubview(timeLabel_);
    addSubview(contentLabel_);
}

// For example, text 16 high gives v = 36, below 46, so the room is 72. Text 40 high gives v = 60,
// so the room is 86.
ui::Float ZTCommentView::roomFor(ui::Float textHeight) {
    const ui::Float v = textHeight + 20;
    return v < 46 ? v + 36 : v + 26;
}

ui::Float ZTCommentView::updateWithComment(const ZTComment& comment,
                                           ui::InterfaceOrientation orientation) {
    const auto& user = comment.user();
    // A comment with no author, or an author with no avatar, passes an empty URL along with the
    // shared default avatar image.
    UIImageViewWebCache::setImageWithURL(logoView_, user ? user->avatar().value_or("") : "",
                                         ZTUIElements::sharedElements().getDefaultAvatorImage());
    titleLabel_->setText(user ? user->username().value_or("") : "");
    std::string time;
    // With no time, or a time that fails to format, the time label shows empty text.
    if (comment.time()) {
        time = NSDateHelper::formattedDateWithFormatString(*comment.time(), "yyyy-MM-dd HH:mm:ss")
                   .value_or("");
    }
    timeLabel_->setText(time);
    contentLabel_->setText(comment.comment().value_or(""));

    const bool portrait = ui::isPortrait(orientation);
    // Portrait wraps the text at 630 and ends the time at x 724; landscape uses 886 and 976.
    const ui::Float textWidth = portrait ? 630 : 886;
    const ui::Float right = portrait ? 724 : 976;
    const ui::Size name = zttextmeasure::oneLine(*titleLabel_);
    titleLabel_->setFrame({100, -6, name.width, 30});
    const ui::Size when = zttextmeasure::oneLine(*timeLabel_);
    // The time label is right-aligned to that edge by its measured width. For example, a time 130
    // wide in portrait starts at 724 − 130 = 594.
    timeLabel_->setFrame({right - when.width, -6, when.width, when.height});
    // The wrapped height is measured with kMaxTextHeight passed as the height limit.
    const ui::Float h = zttextmeasure::wrapped(contentLabel_->text(), contentLabel_->font(),
                                               textWidth, kMaxTextHeight)
                            .height;
    contentLabel_->setFrame({100, 20, textWidth, h});
    // The view spans the full orientation width, but its height is h + 20, which is less than the
    // room returned by roomFor.
    setFrame({0, 0, portrait ? 768.0 : 1024.0, h + 20});
    return roomFor(h);
}
