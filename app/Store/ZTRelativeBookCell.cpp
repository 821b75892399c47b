/*
 * Makes the related-book cell's views in the constructor, places them from the bounds width in
 * layoutSubviews, and fills them in setBook. The cover's shadow is set on the image view itself,
 * and missing book fields show as empty text.
 */
#include "app/Store/ZTRelativeBookCell.h"

#include <cstdio>

#include "app/Supports/WebImage/UIImageViewWebCache.h"

namespace {

std::shared_ptr<ui::Label> label(const graphics::Font& font, const ui::Color& color) {
    auto l = std::make_shared<ui::Label>();
    l->setFont(font);
    l->setTextColor(color);
    l->setBackgroundColor(ui::Color::clear());
    return l;
}

}  // namespace

ZTRelativeBookCell::ZTRelativeBookCell(const ui::Rect& frame, std::string reuseIdentifier)
    : ui::GridViewCell(frame, std::move(reuseIdentifier)),
      imageView_(std::make_shared<ui::ImageView>()),
      titleLabel_(label(graphics::Font::boldSystemFont(12), ui::Color::black())),
      authorLabel_(label(graphics::Font::systemFont(12), ui::Color::gray())),
      pressLabel_(label(graphics::Font::systemFont(12), ui::Color::black())),
      ratingLabel_(std::make_shared<ui::Label>()),
      ratingControl_(std::make_shared<ui::StarRatingControl>(ui::Rect{0, 0, 80, 16}, 5, false)) {
    // Black, one point right and down, fully opaque, with the default shadow radius.
    imageView_->setShadow({ui::Color::black(), {1, 1}, 1, ui::View::Shadow{}.radius});
    pressLabel_->setNumberOfLines(2);
    ratingLabel_->setBackgroundColor(ui::Color::clear());
    ratingLabel_->setTextColor(ui::Color::orange());
    ratingControl_->setUserInteractionEnabled(false);
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{
             imageView_, titleLabel_, authorLabel_, pressLabel_, ratingLabel_, ratingControl_}) {
        contentView()->addSubview(v);
    }
}

void ZTRelativeBookCell::layoutSubviews() {
    ui::GridViewCell::layoutSubviews();
    const ui::Float w = bounds().width();
    imageView_->setFrame({0, 0, 70, 100});
    // Text starts ten points past the 70-point cover; a 300-point cell leaves 220 for it.
    titleLabel_->setFrame({80, 0, w - 80, 18});
    authorLabel_->setFrame({80, 18, w - 80, 18});
    // Under the stars, so the publisher does not run into them.
    pressLabel_->setFrame({80, 58, w - 80, 42});
    ratingControl_->setFrame({80, 38, 80, 16});
    // Four points past the stars: 80 + 80 + 4 = 164.
    ratingLabel_->setFrame({ratingControl_->frame().maxX() + 4, 36, 40, 20});
}

void ZTRelativeBookCell::setBook(std::shared_ptr<ZTAPIBook> book) {
    if (book == book_) return;
    book_ = std::move(book);
    // A null book leaves the cover and texts of the previous book in place.
    if (!book_) return;
    UIImageViewWebCache::setImageWithURL(imageView_, book_->cover().value_or(""));
    titleLabel_->setText(book_->title().value_or(""));
    authorLabel_->setText(book_->author().value_or(""));
    ratingControl_->setRating(book_->score() * 0.5f);
    char score[16];
    // One decimal place: a score of 8 shows as 8.0.
    std::snprintf(score, sizeof score, "%.1f", book_->score());
    ratingLabel_->setText(score);
    const auto& press = book_->press_name();
    // The text <null> counts as no publisher and shows nothing.
    pressLabel_->setText(press && *press != "<null>" ? *press : std::string());
    setNeedsLayout();
}
