#pragma once
// Full-text search in a book: every chapter's plain text is searched on a
// serial queue of the screen's own and each match comes back to the main
// thread as a row (an excerpt around the match over the chapter's title);
// choosing a row moves the book's reading position to the match. Nothing
// opens it in this system; the reader's dormant `openSearch` would.
//
// A new search, and the screen going away, cancel the searches still queued
// and drop the results of the old search that are on their way.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Books/ZTBook.h"
#include "app/Reader/ZTBookSearchCDelegate.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableViewController.h"

struct ZTBookSearchResult {
    std::string result;   // the excerpt
    std::string chapter;  // the chapter's title
    std::int32_t chapterIndex = 0;
    // The match's offset in the chapter's plain text, in UTF-16 units.
    std::int32_t location = 0;
};

class ZTBookSearchC : public ui::TableViewController, public ui::SearchBarDelegate {
  public:
    static std::shared_ptr<ZTBookSearchC> initWithBook(
        std::shared_ptr<ZTBook> book, std::weak_ptr<ZTBookSearchCDelegate> delegate);
    ZTBookSearchC(std::shared_ptr<ZTBook> book, std::weak_ptr<ZTBookSearchCDelegate> delegate);
    ~ZTBookSearchC() override;

    // Every match of `aim` in `text`, left to right without overlap, with its
    // excerpt: from the text's start when the match begins in the first 16
    // characters, to the text's end when it ends in the last 16, else the
    // 16 characters before it and the 10 after it; never beyond the text.
    static std::vector<ZTBookSearchResult> searchText(const std::string& text,
                                                      const std::string& aim);

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
    // On the search queue: searches one chapter and hands each match over.
    // It holds the screen only weakly, so the screen always ends on the main thread.
    static void threadSerachInChapter(const std::shared_ptr<ZTBook>& book, std::int32_t chapter,
                                      const std::string& aim, std::uint64_t generation,
                                      const std::weak_ptr<ZTBookSearchC>& screen,
                                      foundation::Operation& operation);
    void getResult(const std::optional<ZTBookSearchResult>& record);

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

    const std::vector<ZTBookSearchResult>& result() const { return result_; }
    const std::string& searchAim() const { return searchAim_; }
    const std::shared_ptr<ui::SearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<foundation::OperationQueue>& queue() const { return queue_; }

  private:
    std::shared_ptr<ui::SearchBar> searchBar_;
    std::vector<ZTBookSearchResult> result_;
    std::string searchAim_;
    std::shared_ptr<foundation::OperationQueue> queue_;
    std::weak_ptr<ZTBookSearchCDelegate> delegate_;
    std::shared_ptr<ZTBook> book_;
    std::uint64_t generation_ = 0;
};
