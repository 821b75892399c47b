// The book page against the stand-in: details, related books and comments;
// rating and commenting signed in and out; the favourite; download, then
// opening from the shelf through the shell.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Books/ZTBookshelfManager.h"
#include "app/Controllers/Book/Login/ZTLoginTableViewController.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "app/Store/ZTBookDetailViewController.h"
#include "app/Store/ZTCommentView.h"
#include "app/Store/ZTRelativeBookCell.h"
#include "app/Store/ZTReplyResult.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/Store/CommunityFixture.h"

namespace {

using community::CommunityTest;
using foundation::Value;

// Counts the notifications it receives, so a test can wait for a sign-in to be announced.
struct ChangeCounter {
    void changed(const foundation::Notification&) { ++count; }
    int count = 0;
};

class DetailPage : public CommunityTest {
  protected:
    // The shelf presenter is a static hook, so it is cleared after each test in case the test set
    // one.
    ~DetailPage() override { ZTBookDetailViewController::setShelfPresenter(nullptr); }
    // Puts a fresh navigation controller with a plain root into the window and pushes the page
    // without animation. Advancing half a second lets the push finish before the page is used.
    std::shared_ptr<ZTBookDetailViewController> open(std::shared_ptr<ZTAPIBook> book) {
        navigation =
            std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        ui::ViewController::setRootViewController(*window, navigation);
        auto page = std::make_shared<ZTBookDetailViewController>();
        page->setBook(std::move(book));
        navigation->pushViewController(page, false);
        advance(0.5);
        return page;
    }
    // Its tags give "论语选读" no related books; the others have some.
    bool loaded(const ZTBookDetailViewController& page, std::size_t comments, bool related = true) {
        return runUntil([&] {
                   return page.commentsArray() && page.commentsArray()->size() == comments &&
                          page.relativeBooksArray().empty() != related;
               }) &&
               settle();
    }
    static std::size_t commentViews(const ZTBookDetailViewController& page) {
        // Counts only subviews tagged as comment views. Other tagged views in the same container,
        // such as the no-comment view, are left out.
        std::size_t n = 0;
        for (const auto& v : page.commentView->subviews())
            n += v->tag() == ZTBookDetailViewController::kCommentViewTag;
        return n;
    }
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST(DetailPageRules, CommentPagesAndAcceptedResults) {
    struct Page {
        std::size_t held;
        std::int32_t pi;
    };
    // A page holds 24 comments, and the next page is ceil(held / 24). For example, 0 held gives
    // page 0, 2 or 24 give page 1, and 25 or 48 give page 2.
    for (const Page& p : {Page{0, 0}, Page{24, 1}, Page{25, 2}, Page{48, 2}, Page{2, 1}}) {
        EXPECT_EQ(ZTBookDetailViewController::nextCommentPage(p.held), p.pi) << p.held;
    }
    struct Result {
        Value value;
        bool accepted;
    };
    // isTrue accepts true, any non-zero number and the strings "true" and "1". It refuses false,
    // 0, other strings and an empty value.
    for (const Result& r :
         {Result{true, true}, Result{1, true}, Result{2.5, true}, Result{"true", true},
          Result{"1", true}, Result{false, false}, Result{0, false}, Result{"false", false},
          Result{"yes", false}, Result{Value(), false}}) {
        EXPECT_EQ(ztreply::isTrue(r.value), r.accepted) << r.value.textForm();
    }
}

TEST_F(DetailPage, ShowsTheBookItsRelatedBooksAndItsComments) {
    auto page = open(catalogueBook("1001"));
    ASSERT_TRUE(loaded(*page, 2));
    EXPECT_EQ(page->titleLabel->text(), "唐诗选");
    EXPECT_EQ(page->authorLabel->text(), "作者：李白 等");
    EXPECT_EQ(page->pressLabel->text(), "出版社：古籍示例出版社");
    EXPECT_EQ(page->timeLabel->text(), "出版时间：2012-01");
    EXPECT_EQ(page->priceLabel->text(), "纸书价格：0.00");
    EXPECT_EQ(page->isbnLabel->text(), "ISBN: 978-0-00-000101-1");
    // A score of 9.2 shows as text and as 4.6 stars, half the score.
    EXPECT_EQ(page->starLabel->text(), "9.2");
    EXPECT_FLOAT_EQ(page->starControl->rating(), 4.6f);
    EXPECT_EQ(page->downloadButton->currentTitle(), "下载阅读");
    EXPECT_TRUE(page->tryReadFlag->isHidden());
    EXPECT_EQ(commentViews(*page), 2u);
    EXPECT_TRUE(
        page->commentView->viewWithTag(ZTBookDetailViewController::kNoCommentTag)->isHidden());
    // The page itself serves as the related-books view's data source.
    EXPECT_EQ(page->alsoLikeCollectionView()->collectionDataSource().get(),
              static_cast<ZTCollectionViewDataSource*>(page.get()));
    // The scroll content is at least as tall as the scroll view's frame.
    EXPECT_GE(page->baseScrollView->contentSize().height, page->baseScrollView->frame().height());
    auto related = service().requests("/i/books/relativebooks.json");
    ASSERT_EQ(related.size(), 1u);
    EXPECT_EQ(related[0].field("bookid"), "1001");
    screenshot("book-detail");

    service().clearRequests();
    // With 2 comments held, the next request asks for page 1, with 24 comments per page.
    page->loadMoreBookComments();
    ASSERT_TRUE(settle());
    auto more = service().requests("/i/books/comments.json");
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].field("pi"), "1");
    EXPECT_EQ(more[0].field("count"), "24");

    // A related book opens on a page of its own, keeping where the first came from.
    page->setBEnterFromPersonalCenter(true);
    // Marks the first page as entered from the personal centre, so the pushed page can be checked
    // for carrying that flag over.
    page->collectionViewDidSelectItemAtIndex(*page->alsoLikeCollectionView(), 0);
    advance(1);
    auto next =
        std::dynamic_pointer_cast<ZTBookDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(next && next != page);
    EXPECT_EQ(next->book(), page->relativeBooksArray()[0]);
    EXPECT_TRUE(next->bEnterFromPersonalCenter());
    EXPECT_TRUE(next->enterButton->isHidden());
}

// Read back from the drawn page: the serial mark's rounded corners, the
// shadow the cover casts on the page, and the related books' covers that
// cast one too.
TEST_F(DetailPage, TheSerialMarkIsRoundedAndTheCoversCastShadows) {
    auto book = catalogueBook("1001");
    book->setIs_serial(2);
    auto page = open(book);
    ASSERT_TRUE(loaded(*page, 2));
    ASSERT_EQ(page->tryReadFlag->text(), "全本");
    ASSERT_FALSE(page->tryReadFlag->isHidden());
    const auto shot = screenshot("book-detail-serial");
    ASSERT_TRUE(shot);
    // The scale converts points to pixels: pixel width divided by window width in points. At a
    // scale of 2, a point at x 10.5 reads pixel 21.
    const double scale = shot->pixelWidth() / window->bounds().width();
    auto pixel = [&](ui::Point at) {
        return shot->colorAt(static_cast<int>(at.x * scale), static_cast<int>(at.y * scale));
    };
    auto inWindow = [&](const ui::View& v) { return v.convertRectTo(v.bounds(), window.get()); };
    const ui::Color mark = page->tryReadFlag->background().color;
    auto near = [](const ui::Color& a, const ui::Color& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.05;
    };
    const ui::Rect flag = inWindow(*page->tryReadFlag);
    // One and a half points inside the mark's left edge is its fill colour. A quarter point in
    // from two opposite corners falls outside the rounded corners.
    EXPECT_TRUE(near(pixel({flag.minX() + 1.5, flag.midY()}), mark));
    EXPECT_FALSE(near(pixel({flag.minX() + 0.25, flag.minY() + 0.25}), mark));
    EXPECT_FALSE(near(pixel({flag.maxX() - 0.25, flag.maxY() - 0.25}), mark));

    // Beside the cover's right and bottom edges the page is darker than the
    // section's grey; above its top edge it is not.
    const ui::Rect cover = inWindow(*page->coverImageView);
    const ui::Color section = page->detailView->background().color;
    auto darker = [&](ui::Point at) {
        const ui::Color c = pixel(at);
        // A pixel counts as darker when its summed red, green and blue is more than 0.05 below the
        // section's sum.
        return c.r + c.g + c.b < section.r + section.g + section.b - 0.05;
    };
    EXPECT_TRUE(darker({cover.maxX() + 1, cover.midY()}));
    EXPECT_TRUE(darker({cover.midX(), cover.maxY() + 1}));
    EXPECT_FALSE(darker({cover.midX(), cover.minY() - 2.5}));

    auto cell = std::dynamic_pointer_cast<ZTRelativeBookCell>(
        page->alsoLikeCollectionView()->cellAtIndex(0));
    ASSERT_TRUE(cell);
    const ui::Rect related = inWindow(*cell->imageView());
    const ui::Color strip = cell->contentView()->background().color;
    // The related cover is tested only beside its right edge, against its cell's background
    // colour.
    const ui::Color beside = pixel({related.maxX() + 1, related.midY()});
    EXPECT_LT(beside.r + beside.g + beside.b, strip.r + strip.g + strip.b - 0.05);
}

TEST_F(DetailPage, AbsentLinesCollapseAndAnEmptyCommentPageClearsTheList) {
    auto book = catalogueBook("1003");
    // Clearing the press, price and ISBN leaves those three labels empty, hidden and zero high, so
    // the lines below close up. An is_serial of 2 makes the serial mark show.
    book->setPress_name(std::nullopt);
    book->setPrice(std::nullopt);
    book->setIsbn(std::nullopt);
    book->setIs_serial(2);
    auto page = open(book);
    ASSERT_TRUE(loaded(*page, 1, false));
    for (auto* label : {page->pressLabel.get(), page->priceLabel.get(), page->isbnLabel.get()}) {
        EXPECT_EQ(label->text(), "");
        EXPECT_TRUE(label->isHidden());
        EXPECT_EQ(label->frame().height(), 0);
    }
    // The time line sits 20 points below the author line. The zero-high ISBN line starts exactly
    // where the time line ends.
    EXPECT_EQ(page->timeLabel->frame().y(), page->authorLabel->frame().maxY() + 20);
    EXPECT_EQ(page->isbnLabel->frame().y(), page->timeLabel->frame().maxY());
    EXPECT_EQ(page->tryReadFlag->text(), "全本");
    EXPECT_FALSE(page->tryReadFlag->isHidden());
    EXPECT_EQ(commentViews(*page), 1u);

    // A reply without a list changes nothing; an empty list clears the views.
    service().setBehaviour("/i/books/comments.json", service::Behaviour{.body = R"({"other":1})"});
    page->loadBookCommets();
    ASSERT_TRUE(settle());
    EXPECT_EQ(commentViews(*page), 1u);
    service().setBehaviour("/i/books/comments.json", service::Behaviour{.body = R"({"list":[]})"});
    page->loadBookCommets();
    ASSERT_TRUE(settle());
    // The comment views clear a tenth of a second later. After that the no-comment view shows, the
    // comment bar moves to y 40 and the container is 110 high.
    advance(0.1);
    EXPECT_EQ(commentViews(*page), 0u);
    EXPECT_FALSE(
        page->commentView->viewWithTag(ZTBookDetailViewController::kNoCommentTag)->isHidden());
    EXPECT_EQ(
        page->commentView->viewWithTag(ZTBookDetailViewController::kCommentBarTag)->frame().y(),
        40);
    EXPECT_EQ(page->commentView->frame().height(), 110);
}

TEST_F(DetailPage, RatingSignedOutAsksForSignInThenSignedInSends) {
    auto page = open(catalogueBook("1002"));
    ASSERT_TRUE(loaded(*page, 0));
    auto counter = std::make_shared<ChangeCounter>();
    // Watches for the user-change notification, so the test can tell when the sign-in has
    // finished.
    foundation::NotificationCenter::defaultCenter().addObserver(counter, "kChangeUserNotification",
                                                                nullptr, &ChangeCounter::changed);

    // Signed out: the stars go back and the sign-in screen comes up.
    page->starControl->setRating(3.5);
    // While the stars are dragged, 3.5 stars show as 7.0, twice the rating.
    page->starRatingDidChange(*page->starControl, 3.5);
    EXPECT_EQ(page->starLabel->text(), "7.0");
    // When the rating finishes while signed out, the stars go back to the book's 8.8 score, 4.4
    // stars, and the sign-in sheet is presented instead of sending.
    page->starRatingDidFinish(*page->starControl, 3.5);
    EXPECT_EQ(page->starLabel->text(), "8.8");
    EXPECT_FLOAT_EQ(page->starControl->rating(), 4.4f);
    advance(0.5);
    auto sheet =
        std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(std::dynamic_pointer_cast<ZTLoginTableViewController>(sheet->topViewController()));
    EXPECT_TRUE(service().requests("/i/books/comment.json").empty());
    host->typeText("reader@example.com\n");
    host->typeText("demo-only\n");
    // Exactly one user-change notification marks the sign-in as done.
    ASSERT_TRUE(runUntil([&] { return counter->count == 1; }));
    advance(1);
    EXPECT_FALSE(navigation->presentedViewController());
    // The rating that led to the sign-in is not sent again.
    EXPECT_TRUE(service().requests("/i/books/comment.json").empty());

    // Signed in: the rating goes to the service, the comments load again.
    service().clearRequests();
    page->starControl->setRating(3.5);
    page->starRatingDidFinish(*page->starControl, 3.5);
    ASSERT_TRUE(runUntil([&] { return community::findText(*page->view(), "评分成功"); }));
    ASSERT_TRUE(settle());
    auto sent = service().requests("/i/books/comment.json");
    ASSERT_EQ(sent.size(), 1u);
    // The score is sent in six-decimal text form, with no content field and with the signed-in
    // account.
    EXPECT_EQ(sent[0].field("score"), "3.500000");
    EXPECT_EQ(sent[0].field("content"), std::nullopt);
    EXPECT_EQ(sent[0].field("zentavoaccount"), "u1");
    EXPECT_EQ(service().requests("/i/books/comments.json").size(), 1u);
    // After sending, the label shows the sent rating doubled, 7.0, and the success text goes away
    // a second later.
    EXPECT_EQ(page->starLabel->text(), "7.0");
    advance(1);
    EXPECT_FALSE(community::findText(*page->view(), "评分成功"));

    // A 500 reply to the rating shows the failure text.
    service().setBehaviour("/i/books/comment.json", service::Behaviour{.status = 500});
    page->starRatingDidFinish(*page->starControl, 2);
    ASSERT_TRUE(runUntil([&] { return community::findText(*page->view(), "评分失败"); }));
}

TEST_F(DetailPage, PostingACommentRefreshesTheCommentsAndTheScore) {
    auto page = open(catalogueBook("1004"));
    ASSERT_TRUE(loaded(*page, 0));
    // While signed out, publishing presents the sign-in sheet. The test dismisses it without
    // signing in.
    page->didPublishCommentClicked();
    advance(0.5);
    auto login =
        std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(login);
    navigation->dismissViewController(false);
    advance(0.5);

    signIn("u1", "读书人");
    page->didPublishCommentClicked();
    advance(0.5);
    auto composer =
        std::dynamic_pointer_cast<ZTCommendViewController>(navigation->presentedViewController());
    ASSERT_TRUE(composer);
    // The composer is shown inside a container 500 wide and 348 high.
    EXPECT_EQ(composer->view()->superview()->bounds().size, (ui::Size{500, 348}));
    composer->commentTextView->setText("“床前明月光”一首就值得。");
    composer->starRatingControl->setRating(4);
    screenshot("comment-composer");
    composer->didSendClicked();
    ASSERT_TRUE(
        runUntil([&] { return page->commentsArray() && page->commentsArray()->size() == 1; }));
    // The refreshed details bring the new score of 8.3, shown on the label and stored on the book.
    ASSERT_TRUE(runUntil([&] { return page->starLabel->text() == "8.3"; }));
    EXPECT_FLOAT_EQ(page->book()->score(), 8.3f);
    EXPECT_EQ(commentViews(*page), 1u);
    advance(1);
    EXPECT_FALSE(navigation->presentedViewController());

    // A detail reply without a score leaves the one shown.
    service().setBehaviour("/i/books/getbookdetail.json",
                           service::Behaviour{.body = R"({"id":"1004"})"});
    page->loadBookDetail();
    ASSERT_TRUE(settle());
    EXPECT_EQ(page->starLabel->text(), "8.3");
    EXPECT_FLOAT_EQ(page->book()->score(), 8.3f);
}

TEST_F(DetailPage, FavouriteNeedsAnAccountAndTheServicesYes) {
    auto book = catalogueBook("1005");
    auto page = open(book);
    ASSERT_TRUE(settle());
    // While signed out, saving presents the sign-in sheet, sends no shelf request and leaves the
    // button enabled.
    page->didSave();
    advance(0.5);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController()));
    navigation->dismissViewController(false);
    advance(0.5);
    EXPECT_TRUE(service().requests("/i/books/addshelf.json").empty());
    EXPECT_TRUE(page->favButton->isEnabled());

    signIn("u1", "读书人");
    // A "0" result is not accepted by isTrue. The button stays enabled, the flag stays hidden and
    // nothing is added to the personal shelf.
    service().setBehaviour("/i/books/addshelf.json",
                           service::Behaviour{.body = R"({"result":"0"})"});
    page->didSave();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(page->favButton->isEnabled());
    EXPECT_TRUE(page->downloadedFlag->isHidden());
    EXPECT_EQ(ZTPersonalShelfManager::sharedManager().getBookCount(), 0);

    // With default behaviour restored, the save succeeds. The button is disabled and retitled, the
    // downloaded flag shows and the personal shelf holds the book.
    service().clearBehaviours();
    service().clearRequests();
    page->didSave();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(page->favButton->isEnabled());
    EXPECT_EQ(page->favButton->titleForState(ui::ControlStateNormal), "已收藏");
    EXPECT_FALSE(page->downloadedFlag->isHidden());
    ASSERT_EQ(ZTPersonalShelfManager::sharedManager().getBookCount(), 1);
    EXPECT_TRUE(ZTPersonalShelfManager::sharedManager().isBookInPersonalBookList(*book));
    auto sent = service().requests("/i/books/addshelf.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("zentavoaccount"), "u1");
    EXPECT_EQ(sent[0].field("bookid"), "1005");

    // A page opened later shows the book as kept.
    auto again = open(catalogueBook("1005"));
    EXPECT_FALSE(again->favButton->isEnabled());
}

TEST_F(DetailPage, DownloadsOntoTheShelfThenOpensTheBookThere) {
    std::vector<int> shelfShown;
    // Replaces the shelf presentation with a recorder of the index the shelf is asked to open.
    ZTBookDetailViewController::setShelfPresenter(
        [&](ZTBookDetailViewController&, int autoOpenIndex) {
            shelfShown.push_back(autoOpenIndex);
        });
    auto page = open(catalogueBook("1003"));
    ASSERT_TRUE(loaded(*page, 1, false));
    EXPECT_EQ(page->downloadButton->currentTitle(), "下载阅读");

    // Download disables the button and changes its title while the book loads. The wait below
    // allows up to 30 seconds for the final title to appear.
    page->didDownload();
    EXPECT_FALSE(page->downloadButton->isEnabled());
    EXPECT_EQ(page->downloadButton->currentTitle(), "下载中...");
    ASSERT_TRUE(runUntil([&] { return page->downloadButton->currentTitle() == "进入阅读"; }, 30));
    EXPECT_TRUE(page->downloadButton->isEnabled());
    EXPECT_TRUE(shelfShown.empty());
    // The shelf file has it already: a manager reading the file now finds it.
    EXPECT_EQ(ZTBookshelfManager().getBookIndexById("1003"), 0);

    // Pressed again, the page opens the book where the shelf now holds it
    // and goes back to the screen it was entered from.
    auto other = std::make_shared<ZTBook>();
    other->setBookId("1001");
    // Inserting another book moves the downloaded one to index 1, and that index is what the
    // presenter receives.
    ZTBookshelfManager::sharedManager().insertNewBook(other);
    page->setBEnterFromPersonalCenter(true);
    page->didDownload();
    EXPECT_EQ(shelfShown, std::vector<int>{1});
    advance(1);
    // A second later the navigation stack holds only its root, so the detail page has been popped.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(ZTBookshelfManager::sharedManager().getBookCount(), 2);
}

}  // namespace
