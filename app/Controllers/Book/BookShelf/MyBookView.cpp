/*
 * Builds the book view from four subviews added base first, so the cover sits over the base and
 * the delete button and title over the cover. The delete button's hidden flag is the only record
 * of edit mode, and its tap posts the delete notification carrying the stored index.
 */
#include "app/Controllers/Book/BookShelf/MyBookView.h"

#include <string>

#include "app/Supports/UI/RGBColor.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/ImageLibrary.h"

MyBookView::MyBookView(const ui::Rect& frame) : Button(ui::ButtonType::Custom, frame) {
    coverImageView_ = std::make_shared<ui::ImageView>();
    bgImageView_ =
        std::make_shared<ui::ImageView>(graphics::ImageLibrary::imageNamed("book_back.png"));
    deleteBtn_ = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    deleteBtn_->setBackgroundImage(graphics::ImageLibrary::imageNamed("btn_book_del.png"),
                                   ui::ControlStateNormal);
    deleteBtn_->addAction([this](ui::Control& sender) { buttonClicked(sender); },
                          ui::TouchUpInside);
    lblBookName_ = std::make_shared<ui::Label>();
    lblBookName_->setNumberOfLines(0);
    lblBookName_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    lblBookName_->setTextAlignment(ui::TextAlignment::Left);
    lblBookName_->setFont(ui::Font::systemFont(16));
    lblBookName_->setBackgroundColor(ui::Color::clear());
    lblBookName_->setTextColor(RGBColor(139, 140, 131));
    // Alpha 0 keeps the title invisible until other code raises it.
    lblBookName_->setAlpha(0);
    addSubview(bgImageView_);
    addSubview(coverImageView_);
    addSubview(deleteBtn_);
    addSubview(lblBookName_);
    setEdited(false);
}

void MyBookView::layoutSubviews() {
    Button::layoutSubviews();
    const ui::Rect b = bounds();
    bgImageView_->setFrame(b);
    deleteBtn_->setFrame({0, -2, 36, 36});
    coverImageView_->setFrame({b.x() + 16, b.y() + 7, 120, 162});
    // Example: bounds 180 by 190 put the title column at x 123, 13 points down, 25 wide and 164
    // tall.
    lblBookName_->setFrame({b.width() - 57, b.y() + 13, 25, b.height() - 26});
}

void MyBookView::setEdited(bool edited) {
    deleteBtn_->setHidden(!edited);
}

void MyBookView::buttonClicked(ui::Control&) {
    // The index travels as a decimal string under "viewindex", with this view as the sender.
    foundation::NotificationCenter::defaultCenter().post(
        kBookShelfDeleteNotifcation, static_cast<const void*>(this),
        foundation::Dictionary{{"viewindex", foundation::Value(std::to_string(index_))}});
}
