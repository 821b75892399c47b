/*
 * Builds the store's book cell once and refills it for each book. The constructor makes every view
 * and adds the shadow first, so it lies under the cover. layoutSubviews places the views from the
 * cell width, and setBook fills them from the book through the store's text helpers. A null book
 * shows the fields of a default-made book, with the default cover image.
 */
#include "app/Store/ZTReaderBookCell.h"

#include "app/Store/ZTStoreText.h"
#include "app/Supports/UI/ZTUIElements.h"
#include "app/Supports/WebImage/UIImageViewWebCache.h"

namespace {

std::shared_ptr<ui::Label> clearLabel(const ui::Color& color, double fontSize) {
    auto label = std::make_shared<ui::Label>();
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(graphics::Font::systemFont(fontSize));
    return label;
}

}  // namespace

ZTReaderBookCell::ZTReaderBookCell(const ui::Rect& frame, std::string reuseIdentifier)
    : ui::GridViewCell(frame, std::move(reuseIdentifier)) {
    // The cover's shadow: black, one point down and to the right, opaque.
    shadowView_ = std::make_shared<ui::View>();
    shadowView_->setBackgroundColor(ui::Color::black());
    imageView_ = std::make_shared<ui::ImageView>();
    titleLabel_ = clearLabel(ui::Color::black(), 18);
    authorLabel_ = clearLabel(ui::Color::gray(), 15);
    contentLabel_ = clearLabel(ui::Color::darkGray(), 13);
    contentLabel_->setNumberOfLines(2);
    ratingLabel_ = std::make_shared<ui::Label>();
    ratingLabel_->setBackgroundColor(ui::Color::clear());
    ratingLabel_->setTextColor(ui::Color::orange());
    ratingControl_ = std::make_shared<ui::StarRatingControl>(ui::Rect{0, 0, 80, 16}, 5, false);
    // Display only: touches pass through the stars.
    ratingControl_->setUserInteractionEnabled(false);
    for (const ui::ViewPtr& view :
         std::initializer_list<ui::ViewPtr>{shadowView_, imageView_, titleLabel_, authorLabel_,
                                            contentLabel_, ratingLabel_, ratingControl_})
        contentView()->addSubview(view);
}

void ZTReaderBookCell::layoutSubviews() {
    ui::GridViewCell::layoutSubviews();
    // The text column starts at 97, ten points past the 87-point cover; a 320-point cell leaves
    // 223 for it.
    const ui::Float W = frame().width();
    const ui::Float textWidth = W - kTextLeft;
    imageView_->setFrame({0, 0, kCoverWidth, kCoverHeight});
    // One point right and down of the cover, so a one-point black edge shows at its right and
    // bottom.
    shadowView_->setFrame({1, 1, kCoverWidth, kCoverHeight});
    titleLabel_->setFrame({kTextLeft, 10, textWidth, 18});
    authorLabel_->setFrame({kTextLeft, 36, textWidth, 18});
    ratingControl_->setFrame({kTextLeft, 56, 80, 16});
    // Four points after the stars: 97 + 80 + 4 = 181.
    ratingLabel_->setFrame({ratingControl_->frame().maxX() + 4, 54, 40, 20});
    contentLabel_->setFrame({kTextLeft, 54, textWidth, 84});
}

void ZTReaderBookCell::setBook(std::shared_ptr<ZTAPIBook> book) {
    // Compared by pointer, so setting the same book again after it changed does not refresh the
    // cell.
    if (book == book_) return;
    book_ = std::move(book);
    const ZTAPIBook empty;
    const ZTAPIBook& b = book_ ? *book_ : empty;
    UIImageViewWebCache::setImageWithURL(imageView_, storetext::shown(b.cover()),
                                         ZTUIElements::sharedElements().getDefaultBookImage());
    titleLabel_->setText(storetext::shown(b.title()));
    authorLabel_->setText(storetext::authorLine(b.author(), b.press_name()));
    // Halved for the five stars: a score of 8 fills four.
    ratingControl_->setRating(b.score() * 0.5f);
    ratingLabel_->setText(storetext::scoreText(b.score()));
    contentLabel_->setText(storetext::plainDescription(b.desc()));
    setNeedsLayout();
}
