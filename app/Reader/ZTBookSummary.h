#pragma once
// The reader's side panel: one table under three tabs, the book's contents
// ("目录"), its bookmarks ("书签") and notes ("笔记", always empty). A contents
// row jumps to its chapter, a bookmark row to its bookmark; bookmark rows can
// be swiped away. Made from its interface file "ZTBookSummary"; the reader
// makes a new one each time it shows the panel.

#include <memory>

#include "app/Books/ZTBook.h"
#include "app/Reader/ZTBookSummaryListDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class ZTBookSummary : public ui::ViewController,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate {
  public:
    enum ListType { kChapters = 0, kBookMarks = 1, kNotes = 2 };
    static constexpr int kTagChapters = 100;
    static constexpr int kTagBookMarks = 101;
    static constexpr int kTagNotes = 102;

    static std::shared_ptr<ZTBookSummary> initWithBook(
        const std::shared_ptr<ZTBook>& book, std::weak_ptr<ZTBookSummaryListDelegate> delegate);
    ZTBookSummary(const std::shared_ptr<ZTBook>& book,
                  std::weak_ptr<ZTBookSummaryListDelegate> delegate);

    void viewDidLoad() override;
    void segButtonPressed(ui::Control& sender);
    void refreshSegState();

    // The chapter a contents row leads to: the index, 0 for a row without a
    // target, nothing when the target names no chapter.
    std::optional<int> chapterIndexForRow(int row) const;

    // ui::TableViewDataSource
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& path) override;
    // ui::TableViewDelegate
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

    int iCurrentListType() const { return iCurrentListType_; }
    const std::shared_ptr<ui::TableView>& listTableView() const { return listTableView_; }
    const std::shared_ptr<ui::Button>& iBtnChapter() const { return iBtnChapter_; }
    const std::shared_ptr<ui::Button>& iBtnBookMark() const { return iBtnBookMark_; }
    const std::shared_ptr<ui::Button>& iBtnNotes() const { return iBtnNotes_; }
    const std::shared_ptr<ui::Label>& iLblChapter() const { return iLblChapter_; }
    const std::shared_ptr<ui::Label>& iLblBookMark() const { return iLblBookMark_; }
    const std::shared_ptr<ui::Label>& iLblNotes() const { return iLblNotes_; }

    // Outlets, connected by the interface file.
    void setListTableView(std::shared_ptr<ui::TableView> table) {
        listTableView_ = std::move(table);
    }
    void setTabs(std::shared_ptr<ui::Button> chapter, std::shared_ptr<ui::Button> bookMark,
                 std::shared_ptr<ui::Button> notes);
    void setTabLabels(std::shared_ptr<ui::Label> chapter, std::shared_ptr<ui::Label> bookMark,
                      std::shared_ptr<ui::Label> notes);

  private:
    std::shared_ptr<ui::TableViewCell> chapterCell(ui::TableView& tableView, ZTBook& book, int row);
    std::shared_ptr<ui::TableViewCell> bookMarkCell(ui::TableView& tableView, ZTBook& book,
                                                    int row);

    std::weak_ptr<ZTBook> book_;
    std::weak_ptr<ZTBookSummaryListDelegate> delegate_;
    int iCurrentListType_ = kChapters;
    std::shared_ptr<ui::TableView> listTableView_;
    std::shared_ptr<ui::Button> iBtnChapter_;
    std::shared_ptr<ui::Button> iBtnBookMark_;
    std::shared_ptr<ui::Button> iBtnNotes_;
    std::shared_ptr<ui::Label> iLblChapter_;
    std::shared_ptr<ui::Label> iLblBookMark_;
    std::shared_ptr<ui::Label> iLblNotes_;
};
