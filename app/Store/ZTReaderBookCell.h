#pragma once
// The cell of every store book grid: the cover with a shadow on the left,
// and beside it the title, "author | press", the stars and the score, and
// two lines of description.

#include <memory>
#include <string>

#include "app/DataProvider/ZTAPIBook.h"
#include "platform/ui/GridViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StarRatingControl.h"

class ZTReaderBookCell : public ui::GridViewCell {
  public:
    static constexpr ui::Float kCoverWidth = 87;
    static constexpr ui::Float kCoverHeight = 114;
    static constexpr ui::Float kTextLeft = 97;

    ZTReaderBookCell(const ui::Rect& frame, std::string reuseIdentifier);

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& authorLabel() const { return authorLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& ratingLabel() const { return ratingLabel_; }
    const std::shared_ptr<ui::StarRatingControl>& ratingControl() const { return ratingControl_; }
    const std::shared_ptr<ZTAPIBook>& book() const { return book_; }
    // Nothing when it is the book already shown.
    void setBook(std::shared_ptr<ZTAPIBook> book);

    void layoutSubviews() override;
    std::string typeName() const override { return "ZTReaderBookCell"; }

  private:
    std::shared_ptr<ui::View> shadowView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> authorLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Label> ratingLabel_;
    std::shared_ptr<ui::StarRatingControl> ratingControl_;
    std::shared_ptr<ZTAPIBook> book_;
};
