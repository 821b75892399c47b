/*
 * Builds a reader sheet from two text views, a title and a page-number label for each, and a
 * centre line, passes pages, titles and numbers straight to them, and on each layout picks
 * landscape when the sheet is wider than tall and portrait otherwise.
 */
#include "app/Reader/ZTPageView.h"

#include "app/Supports/UI/RGBColor.h"
#include "platform/graphics/ImageLibrary.h"

namespace {

std::shared_ptr<ui::Label> makeLabel(const std::string& text, double fontSize) {
    auto label = std::make_shared<ui::Label>();
    label->setText(text);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::boldSystemFont(fontSize));
    label->setTextColor(RGBColor(88, 95, 98));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

}  // namespace

ZTPageView::ZTPageView(const ui::Rect& frame)
    : View(frame),
      leftView_(std::make_shared<ui::TextContentView>()),
      rightView_(std::make_shared<ui::TextContentView>()),
      lblPageNumber_(makeLabel("", 14)),
      lblPageNumberRight_(makeLabel("0", 14)),
      lblTitle_(makeLabel("", 12)),
      lblTitleRight_(makeLabel("", 12)),
      iBgCenterLine_(
          std::make_shared<ui::ImageView>(graphics::ImageLibrary::imageNamed("reader_center_bg"))) {
    setBackgroundColor(ui::Color::clear());
    leftView_->setBackgroundColor(ui::Color::clear());
    rightView_->setBackgroundColor(ui::Color::clear());
    addSubview(leftView_);
    addSubview(rightView_);
    addSubview(lblPageNumber_);
    addSubview(lblPageNumberRight_);
    addSubview(lblTitle_);
    addSubview(lblTitleRight_);
    // Added last, the centre line is drawn above the pages and labels.
    addSubview(iBgCenterLine_);
}

void ZTPageView::setContentDelegate(const std::weak_ptr<ui::TextContentViewDelegate>& delegate) {
    leftView_->setDelegate(delegate);
    rightView_->setDelegate(delegate);
}

void ZTPageView::setLeftPage(ZTPagePtr page) {
    // A null page, or a page without a layout frame, leaves the view with no frame to draw.
    leftView_->setLayoutFrame(page ? page->frame : nullptr);
}

void ZTPageView::setRightPage(ZTPagePtr page) {
    rightView_->setLayoutFrame(page ? page->frame : nullptr);
}

void ZTPageView::setTitles(const std::string& left, const std::string& right) {
    lblTitle_->setText(left);
    lblTitleRight_->setText(right);
}

void ZTPageView::setPageNumbers(const std::string& left, const std::string& right) {
    lblPageNumber_->setText(left);
    lblPageNumberRight_->setText(right);
}

void ZTPageView::layoutSubviews() {
    const ui::Rect b = bounds();
    // A square sheet counts as portrait.
    if (b.width() > b.height()) {
        layoutLandscape(b.width(), b.height());
    } else {
        layoutPortrait(b.width(), b.height());
    }
}

void ZTPageView::layoutLandscape(ui::Float w, ui::Float h) {
    // Outer margins of 46 points and a 90-point gap split the width: at 1024 by 768 each page is
    // 421 wide, the left one at x 46 and the right one at x 557, both 596 high from y 86.
    const ui::Float pageWidth = (w - 92 - 90) / 2;
    leftView_->setFrame({46, 86, pageWidth, h - 172});
    rightView_->setFrame({(w - 92) / 2 + 46 + 45, 86, pageWidth, h - 172});
    // Portrait layout hides the right page, so landscape has to show it again.
    rightView_->setAlpha(1);
    // The line is 90 wide and centred on the sheet; its height is a fixed 768 whatever the sheet's
    // height.
    iBgCenterLine_->setFrame({w / 2 - 45, 0, 90, 768});
    // The left number is 240 wide, centred in the left half; the right number fills the whole
    // right half and is centred there by its alignment.
    lblPageNumber_->setFrame({(w / 2 - 240) / 2, h - 40, 240, 20});
    lblPageNumberRight_->setFrame({w / 2, h - 40, w / 2, 20});
    lblTitle_->setFrame({0, 34, w / 2, 40});
    lblTitleRight_->setFrame({w / 2, 34, w / 2, 40});
}

void ZTPageView::layoutPortrait(ui::Float w, ui::Float h) {
    // At 768 by 1024 the page is 618 by 838, at (75, 93).
    leftView_->setFrame({75, 93, w - 150, h - 186});
    // The right page, its title, its number and the centre line get empty frames, and the right
    // page is made transparent, so only one page shows.
    rightView_->setFrame({});
    rightView_->setAlpha(0);
    iBgCenterLine_->setFrame({});
    lblPageNumber_->setFrame({(w - 240) / 2, h - 40, 240, 20});
    lblPageNumberRight_->setFrame({});
    lblTitle_->setFrame({0, 34, w, 40});
    lblTitleRight_->setFrame({});
}
