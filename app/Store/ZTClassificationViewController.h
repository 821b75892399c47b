/*
 * Declares the category screen: a store list controller that also serves both category tables as
 * their data source and delegate. The interface builder fills an InterfaceViews, which
 * setInterfaceViews keeps in pending_ until viewDidLoad takes it apart. The base's hooks for
 * refresh, paging, the cache read, the notification filter and the two cache outcomes are
 * overridden here so that everything loads the books of currentTag_.
 */
#pragma once
// Browsing the store by category: a table of categories, beside it a table
// of the chosen category's sub-categories, and the grid of the chosen
// (sub-)category's books, read from its cache first and paged on.

#include <cstdint>
#include <memory>

#include "app/DataProvider/ZTTag.h"
#include "app/Store/ZTStoreListViewController.h"
#include "app/Store/ZTStoreTitleBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewProtocols.h"

// Both tables share one data source and delegate, so each callback compares the table it gets
// against mainTable_ and secondaryTable_.
class ZTClassificationViewController : public ZTStoreListViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
  public:
    // Row heights of the category table and the sub-category table.
    static constexpr ui::Float kMainRowHeight = 100;
    static constexpr ui::Float kSubRowHeight = 90;
    // How far an empty cache pulls the grid down to start a first-page load.
    static constexpr ui::Float kEmptyCachePull = 70;

    // Made from the interface file "ZTClassificationViewController".
    ZTClassificationViewController();

    const std::shared_ptr<ui::TableView>& mainTable() const { return mainTable_; }
    const std::shared_ptr<ui::TableView>& secondaryTable() const { return secondaryTable_; }
    // The grid held by the base class.
    const std::shared_ptr<ui::GridView>& booksTableView() const { return listGrid(); }
    const std::shared_ptr<ZTTag>& currentTag() const { return currentTag_; }
    const ZTTag::TagList& tagsArray() const { return tagsArray_; }
    // Index into tagsArray_ of the chosen category, and index into that category's subtag list of
    // the chosen sub-category; both start at 0.
    std::int32_t currentMainIndex() const { return currentMainIndex_; }
    std::int32_t currentSubIndex() const { return currentSubIndex_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                   double duration) override;
    void updateLayout(ui::InterfaceOrientation orientation);
    void loadCurrentTagBooks(const std::shared_ptr<ZTTag>& tag);
    // Starts the base's cache-first load, which reads through cacheReader.
    void aSynchLoadSectionHistoryData() { startCacheFirstLoad(); }
    void updateTableViewData();
    void loadMoreTableViewData();

    // --- Tables ---
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    std::optional<ui::Float> heightForRowAtIndexPath(ui::TableView& tableView,
                                                     const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

    // The parts made by the interface builder; any of them may be null, and each is checked before
    // use.
    struct InterfaceViews {
        ZTStoreTitleBar titleBar;
        std::shared_ptr<ui::TableView> mainTable;
        std::shared_ptr<ui::TableView> secondaryTable;
        std::shared_ptr<ui::GridView> grid;
        std::shared_ptr<ui::View> classBorderView;
    };
    void setInterfaceViews(InterfaceViews views);

  protected:
    // The base's refresh and paging hooks, routed to the public loaders.
    void updateTableView() override { updateTableViewData(); }
    void loadMoreTableView() override { loadMoreTableViewData(); }
    std::function<std::optional<ZTAPIBookList>()> cacheReader() override;
    bool acceptsListNotification(const foundation::Notification& notification) override;
    void cacheDidLoadBooks() override;
    void cacheWasEmpty() override;

  private:
    // Static because it builds the argument for the base constructor.
    static ListLook look();
    void initViews();
    // The category's first sub-category, or the category itself without any.
    static std::shared_ptr<ZTTag> shownTagOf(const std::shared_ptr<ZTTag>& category);
    std::shared_ptr<ZTTag> chosenCategory() const;

    // Holds the builder's parts from setInterfaceViews until initViews, and is empty afterwards.
    InterfaceViews pending_;
    ZTStoreTitleBar titleBar_;
    std::shared_ptr<ui::TableView> mainTable_;
    std::shared_ptr<ui::TableView> secondaryTable_;
    std::shared_ptr<ui::View> classBorderView_;
    // The top-level categories, read from ZTTagManager in viewDidLoad.
    ZTTag::TagList tagsArray_;
    std::int32_t currentMainIndex_ = 0;
    std::int32_t currentSubIndex_ = 0;
    // The tag whose books the grid shows: a sub-category, or a category that has none; null while
    // the tree is empty.
    std::shared_ptr<ZTTag> currentTag_;
};
