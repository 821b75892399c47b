/*
 * Draws one shelf row: a tiled wood background filling the cell, with a plank image in front of
 * it. There are two plank views, and layout shows only the one that suits the current width. The
 * left-order flag decides which side the plank is inset on and which image it shows.
 */
#include "app/Controllers/Book/BookShelf/BookShelfCellView.h"

#include "platform/graphics/ImageLibrary.h"

namespace {

graphics::ImagePtr plankImage(bool leftOrder) {
    return graphics::ImageLibrary::imageNamed(leftOrder ? "shelfRight.png" : "shelfLeft.png");
}

}  // namespace

BookShelfCellView::BookShelfCellView(const ui::Rect& frame) : View(frame) {
    setBackgroundColor(ui::Color::white());
    shelfImageView_ = std::make_shared<ui::ImageView>(plankImage(false));
    shelfImageViewLandscape_ = std::make_shared<ui::ImageView>(plankImage(false));
    woodImageView_ = std::make_shared<ui::ImageView>();
    woodImageView_->setBackgroundPattern(graphics::ImageLibrary::imageNamed("bg_tile.png"));
    // The wood is added first so that both planks draw above it.
    addSubview(woodImageView_);
    addSubview(shelfImageView_);
    addSubview(shelfImageViewLandscape_);
}

void BookShelfCellView::setHasShelf(bool hasShelf) {
    hasShelf_ = hasShelf;
    setNeedsLayout();
}

void BookShelfCellView::layoutSubviews() {
    const ui::Rect f = frame();
    woodImageView_->setFrame({0, 0, f.width(), f.height()});
    // Without a shelf, both planks are hidden and their frames are left as they were.
    if (!hasShelf_) {
        shelfImageView_->setHidden(true);
        shelfImageViewLandscape_->setHidden(true);
        return;
    }
    // Widths up to 1024 show the portrait plank, wider cells show the landscape one.
    const bool narrow = f.width() <= 1024;
    shelfImageView_->setHidden(!narrow);
    shelfImageViewLandscape_->setHidden(narrow);
    ResetXOffsetFrame();
}

void BookShelfCellView::ResetXOffsetFrame() {
    const ui::Rect f = frame();
    // Both planks get the same frame, and only the x origin depends on the order; the width is
    // always the cell width minus kPlankInset.
    const ui::Rect plank{isLeftOrder_ ? 0 : kPlankInset, f.height() - kPlankAboveBottom,
                         f.width() - kPlankInset, kPlankHeight};
    shelfImageView_->setFrame(plank);
    shelfImageViewLandscape_->setFrame(plank);
}

void BookShelfCellView::setIsLeftOrder(bool leftOrder) {
    // Returning early when nothing changed avoids reloading the images and resetting the frames.
    if (leftOrder == isLeftOrder_) return;
    isLeftOrder_ = leftOrder;
    shelfImageView_->setImage(plankImage(leftOrder));
    shelfImageViewLandscape_->setImage(plankImage(leftOrder));
    ResetXOffsetFrame();
}
