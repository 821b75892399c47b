#pragma once
// A book on the shelf: its cover over the book base, the title in a narrow
// column right of the cover (shown only for the default cover), and a delete
// button at the top-left corner in edit mode, which posts
// "KBookShelfDeleteNotifcation" with the book's index.

#include <memory>

#include "app/Controllers/Book/BookShelf/Private/PBBookShelfViewProtocols.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

inline constexpr const char* kBookShelfDeleteNotifcation = "KBookShelfDeleteNotifcation";

class MyBookView : public ui::Button, public PBBookView {
  public:
    explicit MyBookView(const ui::Rect& frame = {});

    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    void setEdited(bool edited);
    bool isEdited() const { return !deleteBtn_->isHidden(); }
    void buttonClicked(ui::Control& sender);

    const std::shared_ptr<ui::ImageView>& coverImageView() const { return coverImageView_; }
    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<ui::Button>& deleteBtn() const { return deleteBtn_; }
    const std::shared_ptr<ui::Label>& lblBookName() const { return lblBookName_; }

    void layoutSubviews() override;
    std::string typeName() const override { return "MyBookView"; }

  private:
    int index_ = 0;
    std::shared_ptr<ui::ImageView> coverImageView_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::Button> deleteBtn_;
    std::shared_ptr<ui::Label> lblBookName_;
};
