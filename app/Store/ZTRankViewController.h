#pragma once
// The store's rankings: a tab per ranking category above the grid of the
// chosen ranking's books, read from the ranking's cache each time the
// screen appears or a tab is touched. Only a pull-down; no further pages.

#include <memory>

#include "app/DataProvider/ZTTag.h"
#include "app/Store/ZTCustomSegment.h"
#include "app/Store/ZTStoreListViewController.h"
#include "app/Store/ZTStoreTitleBar.h"

class ZTRankViewController : public ZTStoreListViewController, public ZTCustomSegmentDelegate {
  public:
    static constexpr ui::Float kTabWidth = 120;
    static constexpr ui::Float kTabHeight = 50;
    static constexpr ui::Float kSegmentWidth = 480;
    static constexpr ui::Float kHeaderHeight = 80;

    // Made from the interface file "ZTRankViewController".
    ZTRankViewController();

    const std::shared_ptr<ZTCustomSegment>& categorySegment() const { return segment_; }
    const std::shared_ptr<ui::GridView>& booksGridView() const { return listGrid(); }
    const std::shared_ptr<ZTTag>& currentTag() const { return currentTag_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                   double duration) override;
    void updateLayout(ui::InterfaceOrientation orientation);
    void aSynchLoadRankingBooksHistoryData() { startCacheFirstLoad(); }
    void customSegmentDidSelectIndex(ZTCustomSegment& segment, std::int32_t index) override;

    // Called by nothing: the ranking shows its first page only.
    void loadMoreTableView() override;

    void setInterfaceViews(ZTStoreTitleBar titleBar, std::shared_ptr<ui::GridView> grid);

  protected:
    void updateTableView() override;
    std::function<std::optional<ZTAPIBookList>()> cacheReader() override;
    bool acceptsListNotification(const foundation::Notification& notification) override;
    void cacheDidLoadBooks() override;
    void cacheWasEmpty() override { updateTableView(); }

  private:
    static ListLook look();
    void initData();
    void initViews();
    // The ranking category of the selected tab.
    std::shared_ptr<ZTTag> selectedRanking() const;

    ZTStoreTitleBar titleBar_;
    std::shared_ptr<ui::GridView> pendingGrid_;
    std::shared_ptr<ZTCustomSegment> segment_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ZTTag> currentTag_;
};
