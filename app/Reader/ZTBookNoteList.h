#pragma once
// The notes of a book, one row each (the note's text over its chapter's
// title); a row opens the note, and rows can be deleted. Nothing opens it.

#include <memory>
#include <string>
#include <vector>

#include "app/Books/ZTBook.h"
#include "app/Reader/ZTBookSearchCDelegate.h"
#include "platform/ui/TableViewController.h"

class ZTBookNoteList : public ui::TableViewController {
  public:
    static constexpr int kTabBarTag = 1;

    static std::shared_ptr<ZTBookNoteList> initWithBook(
        std::shared_ptr<ZTBook> book, std::weak_ptr<ZTBookSearchCDelegate> delegate);
    ZTBookNoteList(std::shared_ptr<ZTBook> book, std::weak_ptr<ZTBookSearchCDelegate> delegate);

    const std::vector<std::string>& bookNotes() const { return bookNotes_; }
    const std::shared_ptr<ui::BarButtonItem>& editBtn() const { return editBtn_; }
    const graphics::ImagePtr& tabBarImage() const { return tabBarImage_; }

    void onEdit();
    // Moves the book's reading position to the record.
    void onSelect(const ZTBookPoint& point);

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

  private:
    std::shared_ptr<ZTBook> book_;
    std::weak_ptr<ZTBookSearchCDelegate> delegate_;
    std::vector<std::string> bookNotes_;
    std::shared_ptr<ui::BarButtonItem> editBtn_;
    graphics::ImagePtr tabBarImage_;
};
