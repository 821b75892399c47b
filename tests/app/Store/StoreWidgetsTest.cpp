// The store's shared widgets: the paged collection view, the custom
// segment, the book cell, the banner cell and the category rows.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Store/ZTCollectionView.h"
#include "app/Store/ZTCustomSegment.h"
#include "app/Store/ZTMainTableCell.h"
#include "app/Store/ZTReaderBookCell.h"
#include "app/Store/ZTRecommendBookListCell.h"
#include "app/Store/ZTSubTableCell.h"
#include "platform/graphics/ImageLibrary.h"
#include "tests/app/Store/StoreScreenFixture.h"

namespace {

using storescreen::StoreScreenTest;

// Serves as both data source and delegate: it reports count, makes a plain view tagged with its
// index (counting each one made) and records each selected index in order.
class Items : public ZTCollectionViewDataSource, public ZTCollectionViewDelegate {
  public:
    explicit Items(std::uint32_t count) : count(count) {}
    std::uint32_t numberOfItemsInCollectionView(ZTCollectionView&) override { return count; }
    ui::ViewPtr collectionViewCellForItemAtIndex(ZTCollectionView&, std::uint32_t i) override {
        ++made;
        auto cell = std::make_shared<ui::View>();
        cell->setTag(static_cast<int>(i));
        return cell;
    }
    void collectionViewDidSelectItemAtIndex(ZTCollectionView&, std::uint32_t i) override {
        selected.push_back(i);
    }
    std::uint32_t count;
    int made = 0;
    std::vector<std::uint32_t> selected;
};

// across goes to setNumberOfRows and down to setNumberOfColumns; a page holds across × down items.
// The default frame is 300 by 120.
std::shared_ptr<ZTCollectionView> strip(const std::shared_ptr<Items>& items, std::uint32_t across,
                                        std::uint32_t down, ui::Rect frame = {0, 0, 300, 120}) {
    auto view = ZTCollectionView::create(frame);
    view->setNumberOfRows(across);
    view->setNumberOfColumns(down);
    view->setCollectionDataSource(items);
    view->setCollectionDelegate(items);
    view->reloadData();
    return view;
}

TEST(CollectionView, PagesAndContentFollowTheItemCount) {
    struct Case {
        std::uint32_t items, across, down, pages;
    } cases[] = {{0, 1, 1, 0}, {1, 1, 1, 1}, {4, 1, 1, 4},
                 {5, 3, 1, 2}, {6, 3, 1, 2}, {7, 2, 2, 2}};
    // Pages are the item count over across × down, rounded up: 7 items at 2 × 2 = 4 a page give 2
    // pages, so the content is 600 wide and as high as the frame.
    for (const auto& c : cases) {
        auto items = std::make_shared<Items>(c.items);
        auto view = strip(items, c.across, c.down);
        EXPECT_EQ(view->pageCount(), c.pages) << c.items << " items";
        EXPECT_EQ(view->contentSize().width, 300.0 * c.pages);
        EXPECT_EQ(view->contentSize().height, 120);
        // Pages 0 and 1 are loaded at once.
        EXPECT_EQ(view->numberOfLoadedCells(), std::min(c.items, 2 * c.across * c.down));
    }
}

TEST(CollectionView, CellsSitOnTheirPagesLeavingTheRightAndBottomStrips) {
    auto items = std::make_shared<Items>(5);
    auto view = strip(items, 3, 1);
    // (300 - 20 - 2 × 10) / 3 = 86/3 wide, 120 - 20 = 100 high.
    const ui::Float w = (300.0 - 20 - 20) / 3;
    EXPECT_EQ(view->cellFrameForIndex(0), ui::Rect(0, 0, w, 100));
    EXPECT_EQ(view->cellFrameForIndex(1), ui::Rect(w + 10, 0, w, 100));
    // Index 3 is the first cell of page 2, one page width (300) along.
    EXPECT_EQ(view->cellFrameForIndex(3), ui::Rect(300, 0, w, 100));
    EXPECT_EQ(view->cellFrameForIndex(4), ui::Rect(300 + w + 10, 0, w, 100));
    EXPECT_EQ(view->cellAtIndex(4)->frame(), view->cellFrameForIndex(4));

    auto single = strip(std::make_shared<Items>(1), 1, 1, {0, 0, 768, 262});
    // A single cell on 768 × 262 is 20 narrower and 20 lower than the page: 748 × 242.
    EXPECT_EQ(single->cellFrameForIndex(0), ui::Rect(0, 0, 748, 242));
}

TEST(CollectionView, TapsSelectOnlyCells) {
    auto items = std::make_shared<Items>(5);
    auto view = strip(items, 3, 1);
    struct Case {
        ui::Point at;
        std::optional<std::uint32_t> index;
    } cases[] = {
        {{10, 10}, 0u},       {{110, 50}, 1u},
        {{300 + 10, 10}, 3u}, {{90, 50}, {}},  // the gap between two cells
        {{290, 50}, {}},                       // the strip at the right of the page
        {{10, 110}, {}},                       // the strip at the bottom
    };
    // Cell 0 spans 0 to 86.7 and cell 1 starts at 96.7, so x 90 falls in the gap; cell 2 ends at
    // 280, so x 290 falls in the right strip; y 110 lies below the 100-high cells.
    for (const auto& c : cases)
        EXPECT_EQ(view->indexOfCellAtPoint(c.at), c.index) << c.at.x << "," << c.at.y;

    auto none = std::make_shared<Items>(0);
    auto empty = strip(none, 1, 1);
    // An empty view has no cell under any point.
    EXPECT_FALSE(empty->indexOfCellAtPoint({10, 10}));
}

TEST_F(StoreScreenTest, CollectionViewTapReachesTheDelegateThroughTheWindow) {
    auto items = std::make_shared<Items>(3);
    auto view = strip(items, 1, 1, {0, 100, 400, 200});
    window->addSubview(view);
    // The view's top is at y 100 in the window, so (50, 150) is (50, 50) inside it, on cell 0; x
    // 395 falls in the strip right of 380 (400 − 20).
    host->tap({50, 150});
    host->tap({395, 150});  // the right strip
    EXPECT_EQ(items->selected, std::vector<std::uint32_t>{0});
}

TEST(CollectionView, PageChangesFivePointsPastHalfWayInTheDirectionOfTravel) {
    auto items = std::make_shared<Items>(4);
    auto view = strip(items, 1, 1, {0, 0, 100, 50});
    struct Step {
        ui::Float x;
        std::uint32_t page;
    } steps[] = {{54, 0}, {56, 1}, {46, 1}, {44, 0}, {160, 2}, {-60, 2}};
    // The page is 100 wide: going forward the page changes past 55 (halfway + 5), and going back
    // only below 45, so 54 keeps 0, 56 gives 1, 46 keeps 1 and 44 gives 0.
    for (const auto& s : steps) {
        view->setContentOffset({s.x, 0});
        EXPECT_EQ(view->currentPage(), s.page) << "at " << s.x;
    }
}

TEST(CollectionView, AtMostThreePagesStayLoaded) {
    auto items = std::make_shared<Items>(6);
    auto view = strip(items, 1, 1, {0, 0, 100, 50});
    for (std::uint32_t page : {1, 2, 3}) view->setCurrentPage(page);
    std::vector<bool> loaded;
    for (std::uint32_t i = 0; i < 6; ++i) loaded.push_back(view->cellAtIndex(i) != nullptr);
    // With one item a page and page 3 current, only indices 2, 3 and 4 keep cells: the current
    // page and the pages on either side.
    EXPECT_EQ(loaded, (std::vector<bool>{false, false, true, true, true, false}));
    // A page beyond the count is ignored; the page count itself loads nothing.
    view->setCurrentPage(7);
    EXPECT_EQ(view->currentPage(), 3u);
    view->setCurrentPage(6);
    EXPECT_EQ(view->currentPage(), 6u);
}

TEST(CollectionView, ScrollToPageIgnoresTheCurrentAndOutOfRangePages) {
    auto items = std::make_shared<Items>(3);
    auto view = strip(items, 1, 1, {0, 0, 100, 50});
    // Page 0 is already current, while -1 and 3 lie outside the 3 pages; the offset stays at 0 in
    // every case.
    for (int page : {0, -1, 3}) {
        view->scrollToPage(page);
        EXPECT_EQ(view->contentOffset().x, 0) << page;
    }
}

class SegmentDelegate : public ZTCustomSegmentDelegate {
  public:
    void customSegmentDidSelectIndex(ZTCustomSegment&, std::int32_t index) override {
        chosen.push_back(index);
    }
    std::vector<std::int32_t> chosen;
};

// Builds n tabs, each width by 50, with the same two images.
std::vector<std::shared_ptr<ZTSegementItem>> tabs(int n, ui::Float width) {
    std::vector<std::shared_ptr<ZTSegementItem>> items;
    for (int i = 0; i < n; ++i) {
        auto item = std::make_shared<ZTSegementItem>(ui::Rect{0, 0, width, 50});
        item->setNormalImage(graphics::ImageLibrary::imageNamed("tabLeft.png"));
        item->setSelectedImage(graphics::ImageLibrary::imageNamed("tabSelectedLeft.png"));
        items.push_back(item);
    }
    return items;
}

TEST_F(StoreScreenTest, CustomSegmentItemsAreSpreadEvenlyAndTheFirstIsSelected) {
    struct Case {
        int count;
        std::vector<ui::Float> centres;
    } cases[] = {{4, {60, 180, 300, 420}}, {3, {80, 240, 400}}, {0, {}}};
    // In the 480-wide segment, item i is centred at 480 / n × (i + ½): four items give 60, 180,
    // 300, 420 and three give 80, 240, 400. Tags count from 9000.
    for (const auto& c : cases) {
        ZTCustomSegment segment({0, 0, 480, 50}, tabs(c.count, 120));
        ASSERT_EQ(segment.subviews().size(), c.centres.size());
        for (int i = 0; i < c.count; ++i) {
            auto& item = segment.segments()[i];
            EXPECT_EQ(item->center().x, c.centres[i]);
            EXPECT_EQ(item->tag(), 9000 + i);
            EXPECT_EQ(item->isSelected(), i == 0);
            // The selected tab shows normalImage with a white title.
            EXPECT_EQ(item->imageView()->image(),
                      i == 0 ? item->normalImage() : item->selectedImage());
            EXPECT_EQ(item->titleLabel()->textColor(),
                      i == 0 ? ui::Color::white() : ui::Color::black());
        }
    }
}

TEST_F(StoreScreenTest, CustomSegmentEveryTouchTellsTheDelegateEvenOnTheSelectedTab) {
    auto delegate = std::make_shared<SegmentDelegate>();
    ZTCustomSegment segment({0, 0, 280, 50}, tabs(2, 140));
    segment.setDelegate(delegate);
    auto& items = segment.segments();
    items[1]->sendActionsForControlEvents(ui::TouchUpInside);
    items[1]->sendActionsForControlEvents(ui::TouchUpInside);
    items[0]->sendActionsForControlEvents(ui::TouchUpInside);
    // Each touch reports its index, even on the tab already selected, and the last touch leaves
    // tab 0 selected.
    EXPECT_EQ(delegate->chosen, (std::vector<std::int32_t>{1, 1, 0}));
    EXPECT_TRUE(items[0]->isSelected());
    EXPECT_FALSE(items[1]->isSelected());
    // setSelectedIndex stores the number only.
    segment.setSelectedIndex(1);
    EXPECT_TRUE(items[0]->isSelected());
}

// Builds a book with a fixed title; the score and the optional fields come from the caller.
std::shared_ptr<ZTAPIBook> book(float score, std::optional<std::string> author,
                                std::optional<std::string> press, std::optional<std::string> desc) {
    auto b = std::make_shared<ZTAPIBook>();
    b->setTitle("唐诗选");
    b->setScore(score);
    b->setAuthor(std::move(author));
    b->setPress_name(std::move(press));
    b->setDesc(std::move(desc));
    return b;
}

TEST_F(StoreScreenTest, BookCellShowsTheRecordAndNeverANullText) {
    struct Case {
        std::shared_ptr<ZTAPIBook> book;
        float stars;
        std::string rating, authorLine, description;
    } cases[] = {
        {book(7.4f, "李白", "古籍示例出版社", "静夜思<br>春望"), 3.7f, "7.4",
         "李白 | 古籍示例出版社", "静夜思春望"},
        {book(10, "李白", "<null>", "床前&nbsp;明月光"), 5, "10.0", "李白", "床前明月光"},
        {book(0, std::nullopt, std::nullopt, std::nullopt), 0, "0.0", "", ""},
        {book(8, "<null>", "出版社", "<null>"), 4, "8.0", "出版社", ""},
    };
    // Stars are half the score (7.4 gives 3.7, 10 gives 5), and the rating text has one decimal. A
    // missing or "<null>" author or press drops out of the author line together with its " | ";
    // the description loses <br> and &nbsp;, and "<null>" becomes empty.
    for (const auto& c : cases) {
        ZTReaderBookCell cell({0, 0, 320, 100}, "bookIdentifier");
        cell.setBook(c.book);
        EXPECT_EQ(cell.titleLabel()->text(), "唐诗选");
        EXPECT_FLOAT_EQ(cell.ratingControl()->rating(), c.stars);
        EXPECT_EQ(cell.ratingLabel()->text(), c.rating);
        EXPECT_EQ(cell.authorLabel()->text(), c.authorLine);
        EXPECT_EQ(cell.contentLabel()->text(), c.description);
        EXPECT_TRUE(cell.imageView()->image()) << "the placeholder cover";
    }
}

TEST_F(StoreScreenTest, BookCellLaysOutBesideTheCoverAndKeepsTheSameBook) {
    auto shown = book(7.4f, "李白", "出版社", "诗");
    ZTReaderBookCell cell({0, 0, 320, 100}, "bookIdentifier");
    cell.setBook(shown);
    cell.layoutSubviews();
    EXPECT_EQ(cell.imageView()->frame(), ui::Rect(0, 0, 87, 114));
    // The text column starts 10 right of the 87-wide cover (87 + 10 = 97) and fills the rest of
    // the 320 width (320 − 97 = 223); the rating label starts 4 after the 80-wide stars (97 + 80 +
    // 4 = 181).
    EXPECT_EQ(cell.titleLabel()->frame(), ui::Rect(97, 10, 223, 18));
    EXPECT_EQ(cell.authorLabel()->frame(), ui::Rect(97, 36, 223, 18));
    EXPECT_EQ(cell.ratingControl()->frame(), ui::Rect(97, 56, 80, 16));
    EXPECT_EQ(cell.ratingLabel()->frame(), ui::Rect(181, 54, 40, 20));
    EXPECT_EQ(cell.contentLabel()->frame(), ui::Rect(97, 54, 223, 84));
    EXPECT_EQ(cell.contentLabel()->numberOfLines(), 2);
    EXPECT_FALSE(cell.ratingControl()->isUserInteractionEnabled());
    // The same record again changes nothing, even if edited meanwhile.
    cell.titleLabel()->setText("x");
    cell.setBook(shown);
    EXPECT_EQ(cell.titleLabel()->text(), "x");
}

TEST(BannerCell, PartsKeepTheirFirstSizes) {
    ZTRecommendBookListCell cell({0, 0, 768, 282});
    // Built at 768 × 282: the image takes the top 262 and the title the 20 below it; the 68 × 89
    // default image is centred at ((768 − 68) / 2, (282 − 89) / 2) = (350, 96.5).
    EXPECT_EQ(cell.defaultImageView()->frame(), ui::Rect(350, 96.5, 68, 89));
    EXPECT_EQ(cell.imageView()->frame(), ui::Rect(0, 0, 768, 262));
    EXPECT_EQ(cell.titleLabel()->frame(), ui::Rect(0, 262, 768, 20));
    // A later smaller frame and layout pass leave the image at its first size.
    cell.setFrame({0, 0, 748, 242});
    cell.layoutSubviews();
    EXPECT_EQ(cell.imageView()->frame(), ui::Rect(0, 0, 768, 262));
}

TEST_F(StoreScreenTest, CategoryRowsMarkTheChosenRow) {
    ZTMainTableCell main(ui::TableViewCellStyle::Default, "mainIdentifier");
    main.setFrame({0, 0, 161, 100});
    main.setChosen(true);
    main.layoutSubviews();
    // Chosen, the main row shows a 16-wide bar the row's full height; the 44-point icon sits at
    // 32, and the label starts 10 after it (32 + 44 + 10 = 86) and runs to the edge (161 − 86 =
    // 75).
    EXPECT_EQ(main.selImageView()->frame(), ui::Rect(0, 0, 16, 100));
    EXPECT_EQ(main.imageView()->frame(), ui::Rect(32, 32, 44, 44));
    EXPECT_EQ(main.textLabel()->frame(), ui::Rect(86, 44, 75, 28));
    EXPECT_TRUE(main.selImageView()->image());
    main.setChosen(false);
    main.layoutSubviews();
    EXPECT_TRUE(main.selImageView()->frame().isEmpty());

    ZTSubTableCell sub(ui::TableViewCellStyle::Subtitle, "secondaryIdentifier");
    sub.setFrame({0, 0, 154, 90});
    sub.setChosen(true);
    sub.layoutSubviews();
    // In the subtitle row the image view is the chosen marker, 8 wide; the label starts at 20 and
    // fills the rest (154 − 20 = 134). Unchosen, the marker's frame is empty.
    EXPECT_EQ(sub.imageView()->frame(), ui::Rect(0, 0, 8, 90));
    EXPECT_EQ(sub.textLabel()->frame(), ui::Rect(20, 34, 134, 24));
    sub.setChosen(false);
    sub.layoutSubviews();
    EXPECT_TRUE(sub.imageView()->frame().isEmpty());
}

}  // namespace
