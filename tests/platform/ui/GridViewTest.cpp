/*
 * Checks a grid view fed by one test object that is both its data source and its delegate. It
 * covers the layout of cells, column separators and the footer, cell reuse while scrolling, and
 * selection by tap. The fixture places the grid at y 20 in a 1024-wide window; 340-point slots
 * give three columns of about 341.33 points each. Tap points are window coordinates, so 20 comes
 * off their y before a row is found.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/GridView.h"

using namespace ui;

namespace {

// Cells are reused by identifier and counted in made only when none is free; each selection is
// recorded and undone at once.
struct Books : GridViewDataSource, GridViewDelegate {
    std::size_t count = 7;
    int made = 0;
    std::vector<std::size_t> selected;
    std::size_t numberOfItemsInGridView(GridView&) override { return count; }
    std::shared_ptr<GridViewCell> cellForItemAtIndex(GridView& grid, std::size_t i) override {
        auto cell = grid.dequeueReusableCell("bookIdentifier");
        if (!cell) {
            cell = std::make_shared<GridViewCell>(Rect(0, 0, 320, 100), "bookIdentifier");
            ++made;
        }
        cell->setTag(static_cast<int>(i));
        return cell;
    }
    Size portraitGridCellSizeForGridView(GridView&) override { return {340, 150}; }
    void didSelectItemAtIndex(GridView& grid, std::size_t i) override {
        selected.push_back(i);
        grid.deselectItemAtIndex(i, false);
    }
};

class GridViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        grid = std::make_shared<GridView>(Rect(0, 20, 1024, 600));
        grid->setDataSource(books);
        grid->setDelegate(books);
        window->addSubview(grid);
    }
    std::shared_ptr<Books> books = std::make_shared<Books>();
    std::shared_ptr<GridView> grid;
};

}  // namespace

TEST_F(GridViewTest, ColumnSeparatorsFollowEveryReload) {
    // Expected separators: one for each filled column other than the third, each as tall as that
    // column's rows of 150 minus 26; with 7 items column 0 holds items 0, 3 and 6, giving 3 * 150
    // - 26.
    const struct {
        std::size_t items;
        std::vector<Float> heights;
    } cases[] = {
        {7, {3 * 150 - 26, 2 * 150 - 26}},
        {1, {150 - 26}},
        {6, {2 * 150 - 26, 2 * 150 - 26}},
        {0, {}},
    };
    auto header = std::make_shared<View>(Rect(0, 0, 1024, 80));
    grid->setGridHeaderView(header);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        books->count = c.items;
        grid->reloadData();
        EXPECT_EQ(grid->numberOfColumns(), 3u);  // 1024 / 340
        const auto& lines = grid->columnSeparators();
        ASSERT_EQ(lines.size(), c.heights.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // x falls on the column boundaries 341.33 and 682.67; y starts at the header's 80 plus
            // 20.
            EXPECT_EQ(lines[i]->frame(), Rect(1024.0 / 3 * (i + 1), 80 + 20, 1, c.heights[i]));
            EXPECT_EQ(lines[i]->superview(), grid.get());
        }
    }
    // The previous reload's separators are gone.
    int count = 0;
    // After the final reload with no items, any width-1 subview would be a separator left over
    // from an earlier reload.
    for (auto& v : grid->subviews()) count += v->frame().width() == 1;
    EXPECT_EQ(count, 0);
}

TEST_F(GridViewTest, CellsAreCentredInTheirSlotsReusedAndSelectedByATap) {
    books->count = 60;
    auto footer = std::make_shared<View>(Rect(0, 0, 10, 65));
    grid->setGridFooterView(footer);
    grid->reloadData();
    // 60 items in 3 columns make 20 rows of 150, plus the 65-point footer.
    EXPECT_EQ(grid->contentSize().height, 20 * 150 + 65);
    EXPECT_EQ(footer->frame(), Rect(0, 20 * 150, 1024, 65));
    // Item 4 is row 1, column 1: the column spans 341.33 to 682.67 and is centred at 512, so the
    // 320-wide cell starts at 352; the row starts at 150 and the 100-high cell gets 25 above it.
    auto cell = grid->cellForItemAtIndex(4);
    ASSERT_NE(cell, nullptr);
    // The three columns share the 1024 points, each cell centred in its column,
    // so the separators between the columns run between the cells.
    EXPECT_EQ(cell->frame(), Rect(352, 150 + 25, 320, 100));
    for (auto index : grid->visibleCellIndices()) {
        const Rect frame = grid->cellForItemAtIndex(index)->frame();
        for (const auto& line : grid->columnSeparators())
            EXPECT_FALSE(line->frame().minX() >= frame.minX() &&
                         line->frame().minX() < frame.maxX())
                << "item " << index << " under the separator at " << line->frame().minX();
    }
    const int before = books->made;
    // Scrolling far enough that the early rows leave the screen frees their cells for dequeueing.
    grid->setContentOffset({0, 1500});
    grid->setContentOffset({0, 2400});
    EXPECT_EQ(books->made, before);  // rows scrolled away supplied the new ones
    EXPECT_EQ(grid->cellForItemAtIndex(0), nullptr);

    grid->setContentOffset({0, 0});
    // Window (440, 220) is grid (440, 200): row 1, column 1, item 4.
    tap({340 + 100, 20 + 150 + 50});
    EXPECT_EQ(books->selected, (std::vector<std::size_t>{4}));
    // Empty because didSelectItemAtIndex deselects right away.
    EXPECT_FALSE(grid->indexOfSelectedItem());
    tap({681, 20 + 50});  // left of the second separator: the middle column
    EXPECT_EQ(books->selected, (std::vector<std::size_t>{4, 1}));
}
