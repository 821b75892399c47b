#pragma once
// A search field on a tinted bar: typing goes to its text field, and the
// keyboard's return key is the search button, which the delegate hears.

#include <memory>
#include <string>

#include "platform/ui/TextField.h"

namespace ui {

class SearchBar;

class SearchBarDelegate {
  public:
    virtual ~SearchBarDelegate() = default;
    virtual void searchBarSearchButtonClicked(SearchBar& searchBar) {}
};

class SearchBar : public View {
  public:
    explicit SearchBar(const Rect& frame = {});

    std::string text() const { return field_->text(); }
    void setText(const std::string& text) { field_->setText(text); }
    const Color& tintColor() const { return tint_; }
    void setTintColor(const Color& color) { tint_ = color; }
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<TextField>& textField() const { return field_; }

    // What the search key does.
    void searchButtonClicked();
    bool resignFirstResponder() override;

    void layoutSubviews() override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "SearchBar"; }

  private:
    class FieldDelegate;

    std::shared_ptr<TextField> field_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    std::weak_ptr<SearchBarDelegate> delegate_;
    Color tint_ = Color::fromRGB255(109, 132, 162);
};

}  // namespace ui
