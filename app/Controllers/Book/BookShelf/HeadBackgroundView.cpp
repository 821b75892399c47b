/*
 * Stacks six plank-less wood rows 262 points apart, every odd one mirrored top to bottom, and lays
 * the logo over them. The logo's frame is recomputed from this view's frame at construction and on
 * each layout, so it follows size changes.
 */
#include "app/Controllers/Book/BookShelf/HeadBackgroundView.h"

#include <cmath>

#include "app/Controllers/Book/BookShelf/BookShelfCellView.h"
#include "platform/graphics/ImageLibrary.h"

HeadBackgroundView::HeadBackgroundView(const ui::Rect& frame) : View(frame) {
    for (int i = 0; i < kRows; ++i) {
        auto row =
            std::make_shared<BookShelfCellView>(ui::Rect{0, kRowHeight * i, kRowWidth, kRowHeight});
        row->setHasShelf(false);
        row->setAutoresizingMask(ui::FlexibleWidth);
        if (i % 2 == 1) row->setTransform(ui::AffineTransform::makeScale(1, -1));
        addSubview(row);
    }
    logoView_ = std::make_shared<ui::ImageView>(graphics::ImageLibrary::imageNamed("onlylogo.png"));
    logoView_->setBackgroundColor(ui::Color::clear());
    addSubview(logoView_);
    placeLogo();
}

void HeadBackgroundView::placeLogo() {
    const ui::Size image = logoView_->image() ? logoView_->image()->size() : ui::Size{};
    const ui::Rect f = frame();
    // Both coordinates are truncated to whole points; a 768-wide frame and a 300-wide logo give x
    // = 234.
    logoView_->setFrame({std::trunc((f.width() - image.width) * 0.5),
                         std::trunc(f.height() - image.height - kLogoAboveBottom), image.width,
                         image.height});
}

void HeadBackgroundView::layoutSubviews() {
    placeLogo();
}
