#pragma once
// The books of one book list (a banner item of the store home that is not
// a book), a page at a time, from the list's cache first.

#include <memory>

#include "app/Store/ZTStoreListViewController.h"
#include "app/Store/ZTStoreTitleBar.h"
#include "platform/ui/Label.h"

class ZTBookListBooksViewController : public ZTStoreListViewController {
  public:
    // Made from the interface file "ZTBookListBooksViewController".
    ZTBookListBooksViewController();

    const std::shared_ptr<ZTAPIBook>& bookList() const { return bookList_; }
    void setBookList(std::shared_ptr<ZTAPIBook> bookList) { bookList_ = std::move(bookList); }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleBar_.title; }
    const std::shared_ptr<ui::GridView>& booksCollectionView() const { return listGrid(); }
    const ZTStoreTitleBar& titleBar() const { return titleBar_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                   double duration) override;
    void updateLayout(ui::InterfaceOrientation orientation);
    void aSynchLoadBookListHistoryData() { startCacheFirstLoad(); }
    void didBack();

    // Set by the interface file.
    void setInterfaceViews(ZTStoreTitleBar titleBar, std::shared_ptr<ui::GridView> grid);

  protected:
    void updateTableView() override;
    void loadMoreTableView() override;
    std::function<std::optional<ZTAPIBookList>()> cacheReader() override;
    bool acceptsListNotification(const foundation::Notification& notification) override;
    void cacheWasEmpty() override;

  private:
    static ListLook look();

    ZTStoreTitleBar titleBar_;
    std::shared_ptr<ui::GridView> pendingGrid_;
    std::shared_ptr<ZTAPIBook> bookList_;
};
