/*
 * Wraps a text field in a tinted bar. The field fills the bar less a margin, and a private
 * text-field delegate turns the keyboard's return key into searchButtonClicked, which passes the
 * click on to the bar's weakly held delegate.
 */
#include "platform/ui/SearchBar.h"

#include "platform/graphics/Painter.h"

namespace ui {

class SearchBar::FieldDelegate : public TextFieldDelegate {
  public:
    explicit FieldDelegate(SearchBar& bar) : bar_(bar) {}
    bool textFieldShouldReturn(TextField&) override {
        // Return in the field acts as the bar's search button.
        bar_.searchButtonClicked();
        return false;
    }

  private:
    SearchBar& bar_;
};

SearchBar::SearchBar(const Rect& frame)
    : View(frame),
      field_(std::make_shared<TextField>()),
      fieldDelegate_(std::make_shared<FieldDelegate>(*this)) {
    field_->setBorderStyle(TextBorderStyle::RoundedRect);
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setDelegate(fieldDelegate_);
    addSubview(field_);
}

void SearchBar::searchButtonClicked() {
    // Holds what shared() returns until the delegate call ends; once the delegate is gone, nothing
    // is sent.
    auto self = shared();
    if (auto d = delegate_.lock()) d->searchBarSearchButtonClicked(*this);
}

bool SearchBar::resignFirstResponder() {
    return field_->resignFirstResponder();
}

void SearchBar::layoutSubviews() {
    field_->setFrame(bounds().insetBy(8, 7));
}

void SearchBar::draw(graphics::Painter& painter) {
    painter.setFillColor(tint_);
    painter.fillRect(bounds());
}

}  // namespace ui
