/*
 * Exercises the reading summary panel, which shows a book's contents, bookmarks and notes in one
 * table and reports taps to a list delegate. The fixture builds a four-chapter book. Each test
 * then sets the book's titles, targets and marks and calls show, which creates the panel, sizes it
 * to 510 by 1024 and lays it out in the window. Tabs are switched by sending touch-up to their
 * buttons and then running a layout pass. Rows are read back through the table's
 * cellForRowAtIndexPath, so each check sees the cells the window would show.
 */
#include "app/Reader/ZTBookSummary.h"
#include "app/Reader/ZTListBMarkCellView.h"
#include "app/Reader/ZTListChapterCellView.h"
#include "platform/graphics/ImageLibrary.h"
#include "tests/app/Reader/ScreenFixture.h"

namespace {

// Logs each delegate callback as a short string, so a test can compare the whole sequence of taps
// in one expectation.
class RecordingList : public ZTBookSummaryListDelegate {
  public:
    void onBack() override { calls.push_back("back"); }
    void onSelectChapterWithIndex(int chapter) override {
        calls.push_back("chapter " + std::to_string(chapter));
    }
    void onSelectBookMarkWithIndex(int index) override {
        calls.push_back("mark " + std::to_string(index));
    }
    void onSelectBookNoteWithIndex(int index) override {
        calls.push_back("note " + std::to_string(index));
    }
    std::vector<std::string> calls;
};

class ZTBookSummaryTest : public ScreenTest {
  protected:
    ZTBookSummaryTest() {
        std::vector<std::shared_ptr<ZTChapter>> chapters;
        // Chapters 1 and 3 share the path ch1.xhtml, and chapter 0's path is one character long.
        // This gives the contents lookup a duplicate and a short path to resolve. Each chapter's
        // title carries its own index.
        const char* paths[] = {"a", "ch1.xhtml", "ch2.xhtml", "ch1.xhtml"};
        for (int i = 0; i < 4; ++i)
            chapters.push_back(
                std::make_shared<ZTChapter>(paths[i], "第" + std::to_string(i) + "章", i));
        book->setChapters(chapters);
        book->setNumberOfChapters(4);
    }
    // Tests call this only after filling in the book, so the panel is built over the book in its
    // final state.
    void show() {
        summary = ZTBookSummary::initWithBook(book, list);
        summary->view()->setFrame({0, 0, 510, 1024});
        window->addSubview(summary->view());
        window->layoutPass();
    }
    // Selects a row as a tap on it would.
    void select(int row) {
        auto& table = *summary->listTableView();
        summary->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(row, 0));
    }
    // Returns null when the row's cell is not of the requested type; callers check it with
    // ASSERT_TRUE before use.
    template <class Cell>
    std::shared_ptr<Cell> cell(int row) {
        return std::dynamic_pointer_cast<Cell>(
            summary->listTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    void press(const std::shared_ptr<ui::Button>& tab) {
        tab->sendActionsForControlEvents(ui::TouchUpInside);
        window->layoutPass();
    }
    // Each mark points at offset 0 of the given chapter. A chapter index past the book's four
    // chapters is allowed and is used to test a missing chapter.
    std::shared_ptr<ZTBookMark> mark(int chapter, const std::string& content) {
        return std::make_shared<ZTBookMark>(content, ZTBookPoint{chapter, 0, 0, 10});
    }

    std::shared_ptr<ZTBook> book = std::make_shared<ZTBook>();
    std::shared_ptr<RecordingList> list = std::make_shared<RecordingList>();
    std::shared_ptr<ZTBookSummary> summary;
};

TEST_F(ZTBookSummaryTest, ContentsRowsLeadToTheFirstChapterTheirTargetNames) {
    book->setShowChaptersTitle({"一", "二", "三", "四", "五", "六"});
    // A fragment still matches; a one-character path only matches whole; the
    // first chapter in spine order wins; rows beyond the targets go to 0.
    book->setShowChaptersValue({"ch1.xhtml#sec2", "ch2.xhtml", "a#x", "a", "missing.xhtml"});
    show();
    const struct {
        int row;
        std::optional<int> chapter;
    } cases[] = {{0, 1}, {1, 2}, {2, std::nullopt}, {3, 0}, {4, std::nullopt}, {5, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(summary->chapterIndexForRow(c.row), c.chapter) << c.row;
    // Row 2 maps to no chapter, so only rows 0 and 5 reach the delegate, and they arrive in tap
    // order.
    select(0);
    select(2);
    select(5);
    EXPECT_EQ(list->calls, (std::vector<std::string>{"chapter 1", "chapter 0"}));
}

TEST_F(ZTBookSummaryTest, HighlightsEveryRowNamedLikeTheCurrentChapter) {
    // Rows 1 and 3 carry the name of chapter 2, where the last reading point stands, so both get
    // the highlight colour. Row 2's different name keeps it plain.
    book->setShowChaptersTitle({"第0章", "第2章", "附录", "第2章"});
    book->setLastTimePoint({2, 0, 0, 0});
    show();
    const ui::Color current = ui::Color::fromRGB255(226, 111, 84);
    const ui::Color plain = ui::Color::fromRGB255(62, 71, 78);
    const ui::Color expected[] = {plain, current, plain, current};
    for (int row = 0; row < 4; ++row) {
        auto c = cell<ZTListChapterCellView>(row);
        ASSERT_TRUE(c) << row;
        EXPECT_EQ(c->lblTitle()->textColor(), expected[row]) << row;
        EXPECT_EQ(c->frame().height(), 61);
    }
    EXPECT_EQ(cell<ZTListChapterCellView>(2)->lblTitle()->text(), "附录");
}

TEST_F(ZTBookSummaryTest, TabsSwitchListsAndRowHeights) {
    book->setShowChaptersTitle({"一", "二"});
    book->bookMarks().push_back(mark(1, "书签的摘录"));
    show();
    // Before any tab is pressed, the contents tab is the selected one and its label is white.
    EXPECT_EQ(summary->iLblChapter()->textColor(), ui::Color::white());
    EXPECT_EQ(summary->iLblChapter()->text(), "目录");
    press(summary->iBtnBookMark());
    EXPECT_EQ(summary->iCurrentListType(), ZTBookSummary::kBookMarks);
    // Bookmark rows are 115 high, against 61 for contents rows.
    EXPECT_EQ(summary->listTableView()->rowHeight(), 115);
    EXPECT_EQ(summary->iLblBookMark()->textColor(), ui::Color::white());
    EXPECT_EQ(summary->iLblChapter()->textColor(), ui::Color::fromRGB255(88, 95, 98));
    EXPECT_EQ(summary->iBtnBookMark()->imageForState(ui::ControlStateNormal),
              graphics::ImageLibrary::imageNamed("sum_seg_right_sel.png"));
    auto row = cell<ZTListBMarkCellView>(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->lblChapterName()->text(), "第1章");
    EXPECT_EQ(row->lblContent()->text(), "书签的摘录");
    // The excerpt label starts 37 points down the row, below the chapter name, and is 74 high.
    EXPECT_EQ(row->lblContent()->frame(), (ui::Rect{0, 37, 403, 74}));

    // Notes keep the bookmarks' row height and are always empty.
    press(summary->iBtnNotes());
    EXPECT_EQ(summary->listTableView()->rowHeight(), 115);
    EXPECT_EQ(summary->listTableView()->numberOfRowsInSection(0), 0);
    press(summary->iBtnChapter());
    EXPECT_EQ(summary->listTableView()->rowHeight(), 61);
    EXPECT_EQ(summary->listTableView()->numberOfRowsInSection(0), 2);
}

// Titles and excerpts keep a margin from the panel's left side and from the
// page's edge that lies over its right side; the rows let the panel's paper
// show through.
TEST_F(ZTBookSummaryTest, RowsKeepAMarginFromThePanelsSides) {
    book->setShowChaptersTitle({"第一章 天地玄黄"});
    book->bookMarks().push_back(mark(1, "书签的摘录"));
    show();
    // Converts a label's bounds into the panel's coordinates, so every margin is measured against
    // the same 510-point width whatever cell the label sits in.
    auto inPanel = [&](const ui::View& label) {
        return label.convertRectTo(label.bounds(), summary->view().get());
    };
    std::vector<std::pair<std::string, ui::Rect>> labels;
    auto title = cell<ZTListChapterCellView>(0);
    ASSERT_TRUE(title);
    labels.emplace_back("contents title", inPanel(*title->lblTitle()));
    press(summary->iBtnBookMark());
    auto row = cell<ZTListBMarkCellView>(0);
    ASSERT_TRUE(row);
    labels.emplace_back("bookmark chapter", inPanel(*row->lblChapterName()));
    labels.emplace_back("bookmark excerpt", inPanel(*row->lblContent()));
    for (const auto& [what, frame] : labels) {
        EXPECT_GE(frame.minX(), 24) << what;
        // The right limit works out to 510 - 53 - 20 = 437 points from the panel's left edge.
        EXPECT_LE(frame.maxX(), 510 - 53 - 20) << what;
    }
    EXPECT_TRUE(title->background().isClear());
    EXPECT_TRUE(row->background().isClear());
}

TEST_F(ZTBookSummaryTest, BookmarkRowsSelectAndDeleteOnlyInTheirTab) {
    book->setShowChaptersTitle({"一"});
    book->bookMarks() = {mark(0, "第一条"), mark(2, "第二条")};
    show();
    auto& table = *summary->listTableView();
    // Deleting is refused while the contents tab is shown. It becomes possible only after the
    // bookmarks tab is pressed.
    EXPECT_FALSE(summary->canEditRowAtIndexPath(table, ui::IndexPath::forRow(0, 0)));
    press(summary->iBtnBookMark());
    select(1);
    EXPECT_EQ(list->calls, std::vector<std::string>{"mark 1"});
    ASSERT_TRUE(summary->canEditRowAtIndexPath(table, ui::IndexPath::forRow(0, 0)));
    // The book's list shrinks at once. The table's row count is checked only after the row
    // animation's duration has passed.
    summary->commitEditingStyle(table, ui::TableViewCellEditingStyle::Delete,
                                ui::IndexPath::forRow(0, 0));
    ASSERT_EQ(book->bookMarks().size(), 1u);
    EXPECT_EQ(book->bookMarks()[0]->content(), "第二条");
    advance(ui::TableView::kRowAnimationDuration);
    EXPECT_EQ(table.numberOfRowsInSection(0), 1);
    summary->commitEditingStyle(table, ui::TableViewCellEditingStyle::Delete,
                                ui::IndexPath::forRow(0, 0));
    advance(ui::TableView::kRowAnimationDuration);
    EXPECT_TRUE(book->bookMarks().empty());
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
}

TEST_F(ZTBookSummaryTest, AReusedBookmarkRowDoesNotKeepAnOldChapterName) {
    book->bookMarks() = {mark(1, "在范围内")};
    show();
    press(summary->iBtnBookMark());
    auto& table = *summary->listTableView();
    auto first = cell<ZTListBMarkCellView>(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->lblChapterName()->text(), "第1章");
    // Offer the same cell for reuse, as scrolling would.
    book->bookMarks() = {mark(9, "章节已不存在")};
    table.reloadData();
    window->layoutPass();
    auto reused = cell<ZTListBMarkCellView>(0);
    ASSERT_TRUE(reused);
    // Checking identity makes sure the blank name comes from reuse of the same cell and not from a
    // fresh one.
    ASSERT_EQ(reused, first) << "the row was not reused";
    EXPECT_EQ(reused->lblChapterName()->text(), "");
    EXPECT_EQ(reused->lblContent()->text(), "章节已不存在");
}

}  // namespace
