/*
 * Stacks six full-width plank cells at y = 0, 262, 524 and so on, each one stretching with the
 * view's width.
 */
#include "app/Controllers/Book/BookShelf/BelowBottomView.h"

#include "app/Controllers/Book/BookShelf/BookShelfCellView.h"

BelowBottomView::BelowBottomView(const ui::Rect& frame) : View(frame) {
    for (int i = 0; i < kRows; ++i) {
        auto row =
            std::make_shared<BookShelfCellView>(ui::Rect{0, kRowHeight * i, kRowWidth, kRowHeight});
        row->setAutoresizingMask(ui::FlexibleWidth);
        addSubview(row);
    }
}
