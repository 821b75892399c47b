/*
 * Declares the cell that keeps the shown book and its six views. The getters expose those views,
 * setBook is the only member that changes the book, and layoutSubviews places the views.
 */
#pragma once
// A related book in the book page's strip: cover at the left, then title,
// author, whole stars with the score, and the publisher.

#include <memory>
#include <string>

#include "app/DataProvider/ZTAPIBook.h"
#include "platform/ui/GridViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StarRatingControl.h"

class ZTRelativeBookCell : public ui::GridViewCell {
  public:
    ZTRelativeBookCell(const ui::Rect& frame, std::string reuseIdentifier);

    const std::shared_ptr<ZTAPIBook>& book() const { return book_; }
    // Ignores the book already shown, compared by pointer; a null book only clears the pointer.
    void setBook(std::shared_ptr<ZTAPIBook> book);

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& authorLabel() const { return authorLabel_; }
    const std::shared_ptr<ui::Label>& pressLabel() const { return pressLabel_; }
    const std::shared_ptr<ui::Label>& ratingLabel() const { return ratingLabel_; }
    const std::shared_ptr<ui::StarRatingControl>& ratingControl() const { return ratingControl_; }

    void layoutSubviews() override;
    std::string typeName() const override { return "ZTRelativeBookCell"; }

  private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> authorLabel_;
    std::shared_ptr<ui::Label> pressLabel_;
    std::shared_ptr<ui::Label> ratingLabel_;
    std::shared_ptr<ui::StarRatingControl> ratingControl_;
    // The shown book; null until the first non-null setBook.
    std::shared_ptr<ZTAPIBook> book_;
};
