#pragma once
// What a grid view asks its data source and tells its delegate.

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/ui/GridViewCell.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace ui {

class GridView;

class GridViewDataSource {
  public:
    virtual ~GridViewDataSource() = default;
    virtual std::size_t numberOfItemsInGridView(GridView& gridView) = 0;
    virtual std::shared_ptr<GridViewCell> cellForItemAtIndex(GridView& gridView,
                                                             std::size_t index) = 0;
    // The slot each item takes; the cell is centred in it.
    virtual Size portraitGridCellSizeForGridView(GridView& gridView) { return {96, 128}; }
};

class GridViewDelegate : public virtual ScrollViewDelegate {
  public:
    // The item to select instead, or nothing to select none.
    virtual std::optional<std::size_t> willSelectItemAtIndex(GridView& gridView,
                                                             std::size_t index) {
        return index;
    }
    virtual void didSelectItemAtIndex(GridView& gridView, std::size_t index) {}
    virtual void didDeselectItemAtIndex(GridView& gridView, std::size_t index) {}
    virtual void willDisplayCell(GridView& gridView, GridViewCell& cell, std::size_t index) {}
};

}  // namespace ui
