/*
 * Drives a TableView fed by Marks, which serves a hundred rows of text and builds cells under one
 * reuse identifier. Marks also records selections, and it commits deletes by erasing its own row
 * before calling deleteRowsAtIndexPaths. Tests cover cell reuse while scrolling, selection by tap,
 * delete by swipe and by editing mode, the reload that follows a delete the data source did not
 * apply, and rendering with and without separators.
 */
#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "platform/ui/TableView.h"

using namespace ui;

namespace {

// made counts only newly constructed cells, so if it stays flat while scrolling, the rows were
// served from reused cells.
struct Marks : TableViewDataSource, TableViewDelegate {
    std::vector<std::string> rows;
    int made = 0;
    bool editable = true;
    std::vector<IndexPath> selected;
    std::vector<IndexPath> committed;

    int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(rows.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table,
                                                         const IndexPath& path) override {
        auto cell = table.dequeueReusableCell("BookMCellIdentifier");
        // A null result means no free cell with this identifier, so a new one is built and
        // counted.
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle,
                                                   "BookMCellIdentifier");
            ++made;
        }
        cell->textLabel()->setText(rows[path.row]);
        // The detail text carries the one-based row number.
        cell->detailTextLabel()->setText("第" + std::to_string(path.row + 1) + "章");
        return cell;
    }
    bool canEditRowAtIndexPath(TableView&, const IndexPath&) override { return editable; }
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle style,
                            const IndexPath& path) override {
        committed.push_back(path);
        // The row is erased before deleteRowsAtIndexPaths so the table's recount agrees with the
        // delete; without that, the table reloads instead.
        rows.erase(rows.begin() + path.row);
        table.deleteRowsAtIndexPaths({path}, TableViewRowAnimation::Fade);
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override {
        selected.push_back(path);
    }
};

class TableViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        for (int i = 0; i < 100; ++i) marks->rows.push_back("书签 " + std::to_string(i));
        table = std::make_shared<TableView>(Rect(0, 20, 768, 440));
        // 100 rows of 61 points give 6100 points of content in a 440-point-tall table.
        table->setRowHeight(61);
        table->setDataSource(marks);
        table->setDelegate(marks);
        window->addSubview(table);
        table->reloadData();
    }
    std::shared_ptr<Marks> marks = std::make_shared<Marks>();
    std::shared_ptr<TableView> table;
};

}  // namespace

TEST_F(TableViewTest, OnlyRowsOnScreenHaveCellsAndScrolledAwayCellsAreReused) {
    EXPECT_EQ(table->contentSize().height, 6100);
    const auto first = table->visibleCells().size();
    EXPECT_EQ(first, 8u);  // 440 / 61 rounded up
    EXPECT_EQ(marks->made, static_cast<int>(first));
    // At offset 3000 the top visible row is 3000 / 61 = 49, whose cell sits at y 49 * 61 = 2989.
    table->setContentOffset({0, 3000});
    EXPECT_EQ(marks->made, static_cast<int>(first));  // every new row took a cell scrolled away
    auto rows = table->indexPathsForVisibleRows();
    EXPECT_EQ(rows.front().row, 3000 / 61);
    auto cell = table->cellForRowAtIndexPath(rows.front());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel()->text(), "书签 " + std::to_string(3000 / 61));
    EXPECT_EQ(cell->frame().y(), 61 * (3000 / 61));
    // Row 0 has scrolled away, so it has no cell.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
}

TEST_F(TableViewTest, TapSelectsARowAndDeselectClearsIt) {
    // The table starts at window y 20, so 20 + 122 + 30 = 172 is halfway down row 2.
    tap({100, 20 + 61 * 2 + 30});
    ASSERT_EQ(marks->selected.size(), 1u);
    EXPECT_EQ(marks->selected[0], (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    table->deselectRowAtIndexPath({0, 2}, false);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isSelected());
}

TEST_F(TableViewTest, SwipeToDeleteAsksTheDataSourceAndRemovesTheRow) {
    const Float y = 20 + 61 * 1 + 30;
    // A 200-point leftward stroke across row 1 opens its delete confirmation.
    stroke({{600, y}}, {-200, 0});
    ASSERT_EQ(table->deleteConfirmationRow(), (std::optional<IndexPath>(IndexPath{0, 1})));
    auto cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell->showsDeleteConfirmation());
    auto button = cell->deleteConfirmationButton();
    EXPECT_EQ(button->currentTitle(), "删除");

    // A layout pass gives the button its final frame before it is converted to window coordinates
    // for the tap.
    window->layoutPass();
    const Rect b = button->convertRectTo(button->bounds(), window.get());
    tap(b.center());
    EXPECT_EQ(marks->committed, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 99);
    // The deleted row fades out while the rows below move up into its place.
    EXPECT_GT(cell->superview() ? 1 : 0, 0);
    // After kRowAnimationDuration the faded cell is gone, the old row 2 shows in row 1 at y 61 and
    // the content is 61 * 99 = 6039 points tall.
    advance(TableView::kRowAnimationDuration + 0.05);
    EXPECT_EQ(cell->superview(), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->textLabel()->text(), "书签 2");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->frame().y(), 61);
    EXPECT_EQ(table->contentSize().height, 61 * 99);
}

TEST_F(TableViewTest, RowsTheDataSourceDoesNotMarkEditableCannotBeSwiped) {
    marks->editable = false;
    // The row 0 band starts at window y 20, so y 50 lies on it.
    stroke({{600, 20 + 30}}, {-200, 0});
    EXPECT_FALSE(table->deleteConfirmationRow());
    // A vertical drag still scrolls.
    stroke({{400, 300}}, {0, -150});
    // An upward 150-point stroke plus a second of deceleration carries the offset past 100.
    advance(1);
    EXPECT_GT(table->contentOffset().y, 100);
}

TEST_F(TableViewTest, EditingModeOffersDeleteThroughTheEditingControl) {
    table->setEditing(true);
    auto cell = table->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(cell->editingControl(), nullptr);
    // Firing the editing control directly shows the confirmation, and the delete button then
    // commits row 0, so the data source's first row becomes the old row 1.
    cell->editingControl()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_TRUE(cell->showsDeleteConfirmation());
    cell->deleteConfirmationButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(marks->committed.size(), 1u);
    EXPECT_EQ(marks->rows.front(), "书签 1");
}

TEST_F(TableViewTest, DataSourceThatDisagreesWithADeleteGetsAReload) {
    // The data source still has 100 rows, so instead of removing one the table reloads and row 0
    // keeps its text.
    table->deleteRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::Fade);  // rows unchanged
    EXPECT_EQ(table->numberOfRowsInSection(0), 100);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->textLabel()->text(), "书签 0");
}

TEST_F(TableViewTest, ChineseRowsRenderWithInkAndNoSeparatorsWhenAskedNone) {
    auto page = std::make_shared<View>(window->bounds());
    page->setBackgroundColor(Color::white());
    window->insertSubview(page, 0);
    auto shot = renderWindow(*window, "table");
    // Title and subtitle of row 0 leave ink; the empty right half of the row does not.
    EXPECT_GT(darkPixels(*shot, {10, 25, 200, 30}), 100);
    int subtitle = 0;  // the grey subtitle
    // Counts any non-white pixel rather than dark ones, which also catches the grey subtitle.
    for (int y = 58; y < 74; ++y)
        for (int x = 10; x < 70; ++x) subtitle += shot->colorAt(x, y) != Color::white();
    EXPECT_GT(subtitle, 40);
    EXPECT_EQ(darkPixels(*shot, {500, 25, 200, 30}), 0);
    // y 20 + 61 - 1 = 80 is the last pixel row of row 0, where the separator is drawn; with style
    // None it stays white.
    const auto lineColor = shot->colorAt(600, 20 + 61 - 1);
    EXPECT_NE(lineColor, Color::white());
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    shot = renderWindow(*window, "table-no-separators");
    EXPECT_EQ(shot->colorAt(600, 20 + 61 - 1), Color::white());
}
