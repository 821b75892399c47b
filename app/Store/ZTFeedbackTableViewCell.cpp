/*
 * Shows one feedback record. setFeedback fills the avatar, name, time and text from the record's
 * "user", "time" and "content" fields. setIsReply picks the colours and the vertical offset.
 * layoutSubviews places every view from the content view's size. calcHeight gives a row height
 * ahead of time from the content text alone, and getFontHeight gives the line height used to size
 * the text label.
 */
#include "app/Store/ZTFeedbackTableViewCell.h"

#include <cmath>

#include "app/DataProvider/JsonValues.h"
#include "app/Store/ZTTextMeasure.h"
#include "app/Supports/NSDateHelper.h"
#include "app/Supports/UI/QFTextUtil.h"
#include "app/Supports/UI/RGBColor.h"
#include "app/Supports/WebImage/UIImageViewWebCache.h"
#include "platform/graphics/ImageLibrary.h"

namespace {

// All three labels share this 14-point, left-aligned style on a clear background; only the colour
// differs.
std::shared_ptr<ui::Label> label(const ui::Color& color) {
    auto l = std::make_shared<ui::Label>();
    l->setTextAlignment(ui::TextAlignment::Left);
    l->setTextColor(color);
    l->setFont(graphics::Font::systemFont(14));
    l->setBackgroundColor(ui::Color::clear());
    return l;
}

}  // namespace

ZTFeedbackTableViewCell::ZTFeedbackTableViewCell(ui::TableViewCellStyle style,
                                                 std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)),
      avatar_(std::make_shared<ZTRoundedImageView>(ui::Rect{}, 20)),
      sepView_(std::make_shared<ZTDashLine>()),
      name_(label(RGBColor(101, 101, 101))),
      time_(label(RGBColor(187, 187, 187))),
      content_(label(RGBColor(101, 101, 101))) {
    // The avatar gets a 2-point white border and clips its image to its bounds.
    avatar_->setBorder(2, ui::Color::white());
    avatar_->setClipsToBounds(true);
    content_->setLineBreakMode(graphics::LineBreakMode::WordWrap);
    sepView_->setBackgroundColor(ui::Color::clear());
    for (const ui::ViewPtr& v :
         std::initializer_list<ui::ViewPtr>{avatar_, name_, time_, content_, sepView_}) {
        contentView()->addSubview(v);
    }
}

void ZTFeedbackTableViewCell::setFeedback(const foundation::Value& record) {
    // "time" is read as whole seconds in a 64-bit number.
    const foundation::Date when{static_cast<double>(jsonvalues::int64(record, "time"))};
    time_->setText(NSDateHelper::formattedZenTavoTemplateDate(when));
    const auto& user = record["user"];
    UIImageViewWebCache::setImageWithURL(avatar_, jsonvalues::text(user, "avatar").value_or(""),
                                         graphics::ImageLibrary::imageNamed("default_avatar.png"));
    // The name is empty unless "user" is a dictionary.
    name_->setText(user.isDictionary() ? jsonvalues::text(user, "username").value_or("") : "");
    content_->setText(jsonvalues::text(record, "content").value_or(""));
    // The frames depend on the name and text, so the cell is laid out again.
    setNeedsLayout();
}

void ZTFeedbackTableViewCell::setIsReply(bool reply) {
    isReply_ = reply;
    // A reply tints the name, text and time in one colour. A thread keeps grey text and a lighter
    // time.
    const ui::Color text = reply ? RGBColor(92, 142, 154) : RGBColor(101, 101, 101);
    name_->setTextColor(text);
    content_->setTextColor(text);
    time_->setTextColor(reply ? RGBColor(92, 142, 154) : RGBColor(187, 187, 187));
    setNeedsLayout();
}

void ZTFeedbackTableViewCell::setShowDash(bool show) {
    sepView_->setHidden(!show);
}

// The height is rounded up: for example, 16.2 becomes 17. The sample mixes Latin and CJK so the
// height covers both.
int ZTFeedbackTableViewCell::getFontHeight(const graphics::Font& font) {
    graphics::TextStyle style;
    style.font = font;
    return static_cast<int>(
        std::ceil(graphics::TextRenderer::measure("Sample测", style).size.height));
}

// A record with no "content" gets 65. Otherwise the text is measured character-wrapped at width −
// 60, capped at 2000 high. For example, text 40 high gives 105.
int ZTFeedbackTableViewCell::calcHeight(const foundation::Value& record, ui::Float width) {
    auto content = jsonvalues::text(record, "content");
    if (!content) return 65;
    const ui::Size size =
        zttextmeasure::wrapped(*content, graphics::Font::systemFont(14), width - 60, 2000,
                               graphics::LineBreakMode::CharacterWrap);
    return static_cast<int>(size.height) + 65;
}

void ZTFeedbackTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Float w = std::trunc(contentView()->bounds().width());
    const ui::Float h = std::trunc(contentView()->bounds().height());
    // Replies start at the top of the row; threads start 20 points down.
    const ui::Float y0 = isReply_ ? 0 : 20;
    // The dashed rule lies on the last point row, inset 34 from each side.
    sepView_->setFrame({34, h - 1, w - 68, 1});
    avatar_->setFrame({34, y0, 44, 44});
    // x = 98: a 34-point margin, the 44-point avatar and a 20-point gap.
    const ui::Float x = 34 + 44 + 20;
    ui::Size name = zttextmeasure::oneLine(*name_);
    name_->setNumberOfLines(1);
    // A name wider than 200 is cut to 200 and truncated at the tail.
    if (name.width > kMaxNameWidth) {
        name.width = kMaxNameWidth;
        name_->setLineBreakMode(graphics::LineBreakMode::TailTruncation);
    }
    name_->setFrame({x, y0, name.width, name.height});
    // The time follows the name after a 20-point gap and takes the rest of the width.
    time_->setFrame({x + name.width + 20, y0, w - x - name.width - 20, name.height});
    // The text is 132 narrower than the row: for example, 768 gives 636.
    const ui::Float tw = w - x - 34;
    const int lines =
        QFTextUtil::getStringLines(content_->text(), content_->font(), static_cast<int>(tw));
    const int lineHeight = getFontHeight(content_->font());
    content_->setNumberOfLines(lines);
    // The text sits 5 below the name, and its height is its line count times the rounded line
    // height. For example, 3 lines of 17 give 51.
    content_->setFrame({x, y0 + name.height + 5, tw, static_cast<ui::Float>(lines * lineHeight)});
}
