// Comments: the record read from a reply, the room a comment view takes,
// the dotted section title, and the composer posting to the stand-in.

#include <gtest/gtest.h>

#include "app/Store/ZTCommendViewController.h"
#include "app/Store/ZTComment.h"
#include "app/Store/ZTCommentView.h"
#include "app/Store/ZTDottedLabelView.h"
#include "platform/foundation/Json.h"
#include "tests/app/Store/CommunityFixture.h"

namespace {

using community::CommunityTest;
using foundation::Value;

// Checks comment records parsed from JSON replies, the height ZTCommentView reserves for a comment
// and its frames in each orientation, the dotted-rule layout of ZTDottedLabelView, and the
// composer that posts a comment with a rating. parse turns a JSON literal into a Value and takes
// value() of the result, so each literal is expected to parse. The Composer fixture presents
// ZTCommendViewController as a form sheet over a fresh root controller, and a shared
// ComposerListener counts the delegate callbacks. The tests then read the recorded requests to
// comment.json to check the posted fields.
Value parse(const std::string& json) {
    return foundation::json::parse(json).value();
}

TEST(CommentRecords, ReadFromReplies) {
    // Each case gives the JSON, whether a record should be made, the expected time in seconds, and
    // the expected author name, or nullptr for none.
    struct Case {
        const char* json;
        bool made;
        std::optional<double> time;
        const char* author;
    };
    // The cases are a full reply with a nested user, and a numeric id with a string time that is
    // still read as 1340000000. Then come a null time and a missing time. Last are two roots that
    // are not objects, which yield no record.
    const Case cases[] = {
        {R"({"id":"c1","comment":"好","time":1340000000,"beings":{"id":"u1","username":"读书人"}})",
         true, 1340000000, "读书人"},
        {R"({"id":7,"comment":"好","time":"1340000000"})", true, 1340000000, nullptr},
        {R"({"id":"c2","comment":"好","time":null})", true, std::nullopt, nullptr},
        {R"({"id":"c3","comment":"好"})", true, std::nullopt, nullptr},
        {R"(["not","a","dictionary"])", false, std::nullopt, nullptr},
        {R"("text")", false, std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        auto comment = ZTComment::commentWithJSONDictionary(parse(c.json));
        ASSERT_EQ(comment != nullptr, c.made) << c.json;
        if (!comment) continue;
        EXPECT_EQ(comment->comment(), "好");
        if (c.time) {
            ASSERT_TRUE(comment->time()) << c.json;
            EXPECT_EQ(comment->time()->secondsSince1970, *c.time);
        } else {
            EXPECT_FALSE(comment->time()) << c.json;
        }
        // A missing user and an empty username both compare as the empty string.
        EXPECT_EQ(comment->user() ? comment->user()->username().value_or("") : "",
                  c.author ? c.author : "");
    }
    // A later reply without a time keeps the one held.
    ZTComment comment(parse(R"({"id":"c1","time":100})"));
    comment.updateWithJSONDictionary(parse(R"({"id":"c1","comment":"改"})"));
    ASSERT_TRUE(comment.time());
    EXPECT_EQ(comment.time()->secondsSince1970, 100);
    // The id given at construction survives the update, which carries the same id.
    EXPECT_EQ(comment.commentId(), "c1");
}

class CommentViews : public CommunityTest {};

TEST_F(CommentViews, RoomLeavesSpaceForTheAvatarAndCutsLongTexts) {
    struct Case {
        double textHeight, room;
    };
    // Heights 20 and 30 both get 76, while 40 gives 86 and 100 gives 146. Above 30 the room is the
    // text height plus 46.
    for (const Case& c : {Case{20, 76}, Case{30, 76}, Case{40, 86}, Case{100, 146}}) {
        EXPECT_EQ(ZTCommentView::roomFor(c.textHeight), c.room) << c.textHeight;
    }
    ZTComment shortOne(
        parse(R"({"comment":"好","time":1340000000,"beings":{"username":"读书人"}})"));
    ZTCommentView view;
    // In portrait the view is 768 wide with a 630-wide text label. The name starts at x 100 and
    // the time ends at 724, leaving 44 points on the right.
    const double portrait = view.updateWithComment(shortOne, ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(view.frame().width(), 768);
    EXPECT_EQ(view.contentLabel()->frame().width(), 630);
    EXPECT_EQ(portrait, ZTCommentView::roomFor(view.contentLabel()->frame().height()));
    EXPECT_EQ(view.titleLabel()->text(), "读书人");
    EXPECT_EQ(view.titleLabel()->frame().x(), 100);
    EXPECT_EQ(view.timeLabel()->frame().maxX(), 724);
    // Landscape widens the view to 1024 and moves the time's right edge to 976, 48 points from the
    // edge.
    view.updateWithComment(shortOne, ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(view.frame().width(), 1024);
    EXPECT_EQ(view.timeLabel()->frame().maxX(), 976);

    // 400 repeats make the text far taller than kMaxTextHeight, so the label has to be cut.
    std::string longText;
    for (int i = 0; i < 400; ++i) longText += "床前明月光，疑是地上霜。";
    foundation::Dictionary json{{"comment", longText}};
    ZTComment longOne{Value(json)};
    const double room = view.updateWithComment(longOne, ui::InterfaceOrientation::Portrait);
    // Whole lines up to the measuring bound.
    const double cut = view.contentLabel()->frame().height();
    EXPECT_LE(cut, ZTCommentView::kMaxTextHeight);
    EXPECT_GT(cut, ZTCommentView::kMaxTextHeight - 30);
    EXPECT_EQ(room, ZTCommentView::roomFor(cut));
    // The long comment has no time field, so the time label is empty.
    EXPECT_EQ(view.timeLabel()->text(), "");
}

TEST_F(CommentViews, DottedTitleRunsItsRuleToTheRightEdge) {
    // The rule starts at the label's right edge on its last point row. It fills the rest of the
    // 724-point width, is 1 point tall and is drawn with a pattern background.
    ZTDottedLabelView title({20, 0, 724, 30});
    title.titleLabel()->setText("用户评论");
    title.layoutSubviews();
    const ui::Rect label = title.titleLabel()->frame();
    EXPECT_GT(label.width(), 0);
    EXPECT_EQ(title.dottedLine()->frame(),
              (ui::Rect{label.width(), label.height() - 1, 724 - label.width(), 1}));
    EXPECT_TRUE(title.dottedLine()->background().pattern);
}

// Counts each delegate outcome, so tests can check which callback fired and how often.
struct ComposerListener : ZTCommendtViewControllerDelegate {
    void didPostCommentFinished(ZTCommendViewController&) override { ++finished; }
    void didPostCommentFailed(ZTCommendViewController&) override { ++failed; }
    int finished = 0;
    int failed = 0;
};

class Composer : public CommunityTest {
  protected:
    // A fresh root per call means presentedViewController reflects only this composer.
    // advance(0.5) lets the presentation finish before the caller inspects it.
    std::shared_ptr<ZTCommendViewController> present() {
        root = std::make_shared<ui::ViewController>();
        ui::ViewController::setRootViewController(*window, root);
        auto composer = std::make_shared<ZTCommendViewController>();
        composer->setBook(catalogueBook("1003"));
        composer->setDelegate(listener);
        composer->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
        root->presentViewController(composer, false);
        advance(0.5);
        return composer;
    }
    void send(ZTCommendViewController& composer) {
        // Finds the send control by its visible text and taps it as a user would.
        auto* button = community::findText(*composer.view(), "发送");
        ASSERT_TRUE(button);
        tapView(*button);
    }
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ComposerListener> listener = std::make_shared<ComposerListener>();
};

TEST_F(Composer, PostsTextAndRatingThenClosesOrStaysOpenOnFailure) {
    signIn("u1", "读书人");
    auto composer = present();
    EXPECT_TRUE(composer->commentTextView->isFirstResponder());
    EXPECT_EQ(composer->commentTextView->cornerRadius(), 4);
    EXPECT_TRUE(composer->commentTextView->clipsToBounds());
    screenshot("comment-composer");

    // A refused post: the text and rating stay for another try.
    service().setBehaviour("/i/books/comment.json", service::Behaviour{.status = 500});
    composer->commentTextView->setText("温故而知新，好书。");
    composer->starRatingControl->setRating(3.5);
    send(*composer);
    // The failure HUD and the failed callback both appear, but the composer stays presented with
    // its text.
    ASSERT_TRUE(runUntil(
        [&] { return composer->postHud() && composer->postHud()->labelText() == "评论失败"; }));
    ASSERT_TRUE(runUntil([&] { return listener->failed == 1; }));
    EXPECT_EQ(root->presentedViewController(), composer);
    EXPECT_EQ(composer->commentTextView->text(), "温故而知新，好书。");

    // Clearing behaviours restores normal replies, and clearing requests drops the refused post,
    // so exactly one post is counted after the retry.
    service().clearBehaviours();
    service().clearRequests();
    send(*composer);
    ASSERT_TRUE(runUntil(
        [&] { return composer->postHud() && composer->postHud()->labelText() == "评论成功"; }));
    ASSERT_TRUE(runUntil([&] { return listener->finished == 1; }));
    advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    const auto posts = service().requests("/i/books/comment.json");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].field("content"), "温故而知新，好书。");
    // The 3.5 rating is sent in six-decimal form. The account and book id come from signIn and the
    // catalogue book.
    EXPECT_EQ(posts[0].field("score"), "3.500000");
    EXPECT_EQ(posts[0].field("zentavoaccount"), "u1");
    EXPECT_EQ(posts[0].field("bookid"), "1003");
}

TEST_F(Composer, SendsAnEmptyTextWithoutAScoreAndClosesWithoutADelegate) {
    signIn("u1", "读书人");
    auto composer = present();
    // With the delegate cleared, a post still closes the composer, and neither listener count
    // moves.
    composer->setDelegate({});
    send(*composer);
    ASSERT_TRUE(runUntil([&] { return root->presentedViewController() == nullptr; }));
    const auto posts = service().requests("/i/books/comment.json");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].field("content"), "");
    // Empty text is still sent, but with no rating set there is no score field at all.
    EXPECT_EQ(posts[0].field("score"), std::nullopt);
    EXPECT_EQ(listener->finished + listener->failed, 0);

    // Cancelling a second composer closes it without another post, so the count stays at 1.
    auto again = present();
    auto* back = community::findText(*again->view(), "取消");
    ASSERT_TRUE(back);
    tapView(*back);
    advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(service().requests("/i/books/comment.json").size(), 1u);
}

}  // namespace
