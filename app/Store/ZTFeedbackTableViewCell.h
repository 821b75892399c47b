#pragma once
// One message of the feedback conversation: the avatar, the writer's name
// and the time on one line, the text under them, and a dashed rule at the
// bottom of a thread's last row. Replies sit higher and are tinted.

#include <memory>

#include "app/Store/ZTDashLine.h"
#include "app/Store/ZTRoundedImageView.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class ZTFeedbackTableViewCell : public ui::TableViewCell {
  public:
    static constexpr ui::Float kMaxNameWidth = 200;

    ZTFeedbackTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    void setFeedback(const foundation::Value& record);
    bool isReply() const { return isReply_; }
    void setIsReply(bool reply);
    void setShowDash(bool show);

    // The whole-number height of "Sample测" in the font.
    static int getFontHeight(const graphics::Font& font);
    // The row height of a thread or reply record at the width.
    static int calcHeight(const foundation::Value& record, ui::Float width);

    const std::shared_ptr<ZTRoundedImageView>& avatarImageView() const { return avatar_; }
    const std::shared_ptr<ZTDashLine>& sepView() const { return sepView_; }
    const std::shared_ptr<ui::Label>& userNameLabel() const { return name_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return time_; }
    const std::shared_ptr<ui::Label>& feedbackContent() const { return content_; }

    void layoutSubviews() override;
    std::string typeName() const override { return "ZTFeedbackTableViewCell"; }

  private:
    std::shared_ptr<ZTRoundedImageView> avatar_;
    std::shared_ptr<ZTDashLine> sepView_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> time_;
    std::shared_ptr<ui::Label> content_;
    bool isReply_ = false;
};
