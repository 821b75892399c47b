#pragma once
// Items in rows of equal slots on a scroll view, under an optional header
// view and above an optional footer view (both kept full width, the footer
// at the end of the content). The slot size comes from the data source;
// as many slots as fit go across. Only the items on screen have cells,
// reused by identifier. Every reload replaces the 1-point column
// separators drawn with the bundle image "vDivideLine.png".

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/GridViewProtocols.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

enum class GridViewScrollPosition { None, Top, Middle, Bottom };

class GridView : public ScrollView {
  public:
    static constexpr Float kSeparatorTop = 20;
    static constexpr Float kSeparatorShortening = 26;

    explicit GridView(const Rect& frame = {});

    std::shared_ptr<GridViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<GridViewDataSource> source) {
        dataSource_ = std::move(source);
    }
    std::shared_ptr<GridViewDelegate> gridDelegate() const { return delegate_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<GridViewDelegate> delegate);

    // The paddings left and right of the columns.
    Float leftContentInset() const { return leftPadding_; }
    void setLeftContentInset(Float inset) { leftPadding_ = inset; }
    Float rightContentInset() const { return rightPadding_; }
    void setRightContentInset(Float inset) { rightPadding_ = inset; }
    const ViewPtr& gridHeaderView() const { return headerView_; }
    void setGridHeaderView(ViewPtr view);
    const ViewPtr& gridFooterView() const { return footerView_; }
    void setGridFooterView(ViewPtr view);

    void reloadData();
    std::shared_ptr<GridViewCell> dequeueReusableCell(const std::string& identifier);
    std::size_t numberOfItems() const { return count_; }
    std::size_t numberOfColumns() const { return perRow_; }
    Size gridCellSize() const { return cellSize_; }
    Rect rectForItemAtIndex(std::size_t index) const;
    std::shared_ptr<GridViewCell> cellForItemAtIndex(std::size_t index) const;
    std::optional<std::size_t> indexForItemAtPoint(const Point& point) const;
    std::vector<std::size_t> visibleCellIndices() const;
    // The column separators of the last reload, left to right.
    const std::vector<ViewPtr>& columnSeparators() const { return separators_; }

    std::optional<std::size_t> indexOfSelectedItem() const { return selected_; }
    void selectItemAtIndex(std::size_t index, bool animated,
                           GridViewScrollPosition position = GridViewScrollPosition::None);
    void deselectItemAtIndex(std::size_t index, bool animated);
    void scrollToItemAtIndex(std::size_t index, GridViewScrollPosition position, bool animated);

    void layoutSubviews() override;
    std::string typeName() const override { return "GridView"; }

  protected:
    void contentOffsetDidChange() override { tile(); }

  private:
    void measure();
    void placeHeaderAndFooter();
    void rebuildSeparators();
    void tile();
    void recycle(const std::shared_ptr<GridViewCell>& cell);
    void handleTap(GestureRecognizer& tap);

    std::weak_ptr<GridViewDataSource> dataSource_;
    std::weak_ptr<GridViewDelegate> delegate_;
    Float leftPadding_ = 0;
    Float rightPadding_ = 0;
    ViewPtr headerView_;
    ViewPtr footerView_;
    std::size_t count_ = 0;
    std::size_t perRow_ = 1;
    Size cellSize_;
    Float columnWidth_ = 0;
    bool loaded_ = false;
    std::map<std::size_t, std::shared_ptr<GridViewCell>> visible_;
    std::map<std::string, std::vector<std::shared_ptr<GridViewCell>>> reusePool_;
    std::vector<ViewPtr> separators_;
    std::optional<std::size_t> selected_;
    std::shared_ptr<TapGestureRecognizer> tap_;
};

}  // namespace ui
