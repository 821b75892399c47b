#pragma once
// A horizontally paged strip of cells: each page holds numberOfRows cells
// across and numberOfColumns down, and only the current page and its two
// neighbours have cells at any time. The view is its own scroll-view
// delegate, so an owner must not take that role. Main thread only.
//
//   auto banner = ZTCollectionView::create({0, 0, 768, 262});
//   banner->setNumberOfRows(1);
//   banner->setNumberOfColumns(1);
//   banner->setCollectionDataSource(screen);
//   banner->reloadData();

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Store/ZTCollectionViewProtocols.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

class ZTCollectionView : public ui::ScrollView, public ui::ScrollViewDelegate {
  public:
    static constexpr ui::Float kRowSpacing = 10;
    static constexpr ui::Float kColumnSpacing = 10;
    static constexpr ui::Float kLeftMargin = 0;
    static constexpr ui::Float kTopMargin = 0;
    static constexpr ui::Float kRightMargin = 20;
    static constexpr ui::Float kBottomMargin = 20;
    // How far past the half-way mark the content must move before the page changes.
    static constexpr ui::Float kPageSwitchBias = 5;

    explicit ZTCollectionView(const ui::Rect& frame = {});
    // Made and wired as its own scroll-view delegate.
    static std::shared_ptr<ZTCollectionView> create(const ui::Rect& frame);

    std::uint32_t selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(std::uint32_t index) { selectedIndex_ = index; }
    std::uint32_t currentPage() const { return currentPage_; }
    // Makes the page current and keeps its neighbours loaded; ignores the
    // current page and pages beyond the page count.
    void setCurrentPage(std::uint32_t page);
    // Cells side by side on a page.
    std::uint32_t numberOfRows() const { return numberOfRows_; }
    void setNumberOfRows(std::uint32_t n) { numberOfRows_ = n; }
    // Cells stacked on a page.
    std::uint32_t numberOfColumns() const { return numberOfColumns_; }
    void setNumberOfColumns(std::uint32_t n) { numberOfColumns_ = n; }
    std::uint32_t pageCount() const { return pageCount_; }

    std::shared_ptr<ZTCollectionViewDataSource> collectionDataSource() const {
        return dataSource_.lock();
    }
    void setCollectionDataSource(std::weak_ptr<ZTCollectionViewDataSource> source) {
        dataSource_ = std::move(source);
    }
    std::shared_ptr<ZTCollectionViewDelegate> collectionDelegate() const {
        return delegate_.lock();
    }
    void setCollectionDelegate(std::weak_ptr<ZTCollectionViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void reloadData();
    void loadPage(int page);
    void unloadPage(int page);
    // Scrolls, animated; nothing for the current page or one out of range.
    void scrollToPage(int page);
    ui::Rect cellFrameForIndex(std::uint32_t index) const;
    // The cell shown for an item, null while its page is not loaded.
    ui::ViewPtr cellAtIndex(std::uint32_t index) const;
    std::size_t numberOfLoadedCells() const;

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void handleSingleTap(ui::GestureRecognizer& recognizer);
    // The item whose loaded cell holds the point (content coordinates).
    std::optional<std::uint32_t> indexOfCellAtPoint(const ui::Point& point) const;

    std::string typeName() const override { return "ZTCollectionView"; }

  private:
    void wireDelegate();
    void trackPage();
    // First and last index of a page, nothing when it holds none.
    std::optional<std::pair<std::size_t, std::size_t>> pageRange(int page) const;
    std::uint32_t cellsPerPage() const { return numberOfRows_ * numberOfColumns_; }

    std::uint32_t selectedIndex_ = 0;
    std::uint32_t currentPage_ = 0;
    std::uint32_t numberOfRows_ = 1;
    std::uint32_t numberOfColumns_ = 1;
    // One entry per item: its cell while the page is loaded, else null.
    std::vector<ui::ViewPtr> cellArray_;
    std::uint32_t pageCount_ = 0;
    ui::Float lastScrollOffset_ = 0;
    std::weak_ptr<ZTCollectionViewDataSource> dataSource_;
    std::weak_ptr<ZTCollectionViewDelegate> delegate_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
};
