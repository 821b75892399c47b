/*
 * Shows a title followed by a line tiled from "hDivideLine.png". If that image is not found, the
 * line view gets no pattern and stays plain.
 */
#include "app/Store/ZTDottedLabelView.h"

#include "app/Store/ZTTextMeasure.h"
#include "platform/graphics/ImageLibrary.h"

ZTDottedLabelView::ZTDottedLabelView(const ui::Rect& frame)
    : ui::View(frame),
      titleLabel_(std::make_shared<ui::Label>()),
      dottedLine_(std::make_shared<ui::View>()) {
    titleLabel_->setBackgroundColor(ui::Color::clear());
    if (auto dots = graphics::ImageLibrary::imageNamed("hDivideLine.png")) {
        dottedLine_->setBackgroundPattern(dots);
    }
    addSubview(titleLabel_);
    addSubview(dottedLine_);
}

void ZTDottedLabelView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Size title = zttextmeasure::oneLine(*titleLabel_);
    titleLabel_->setFrame({0, 0, title.width, title.height});
    // The line sits on the title's last point row and runs to the right edge. For a title 80 × 20
    // in a 300-wide view, it is 220 × 1 at (80, 19).
    dottedLine_->setFrame({title.width, title.height - 1, bounds().width() - title.width, 1});
}
