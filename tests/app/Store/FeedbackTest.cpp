// The feedback conversation: threads and replies as table rows, paging with
// "maxid", sending with its local echo, and failures.

#include <gtest/gtest.h>

#include "app/Store/ZTAPIRequest.h"
#include "app/Store/ZTFeedbackTableViewCell.h"
#include "app/Store/ZTFeedbackViewController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/Store/CommunityFixture.h"

namespace {

using community::CommunityTest;
using foundation::Value;

class Feedback : public CommunityTest {
  protected:
    // Presents the screen as a form sheet over a bare root controller. The 0.5 s advance lets the
    // presentation finish before the test reads the screen.
    std::shared_ptr<ZTFeedbackViewController> open() {
        root = std::make_shared<ui::ViewController>();
        ui::ViewController::setRootViewController(*window, root);
        auto screen = std::make_shared<ZTFeedbackViewController>();
        auto navigation = std::make_shared<ui::NavigationController>(screen);
        navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
        root->presentViewController(navigation, false);
        advance(0.5);
        return screen;
    }
    ui::Button* loadMoreButton(ZTFeedbackViewController& screen) {
        auto& table = *screen.feedbackTableView;
        // Row totalCount of section 1 is the one after the last feedback row, where the load-more
        // cell lives. The layout pass makes sure that cell exists.
        table.scrollToRowAtIndexPath({1, screen.totalCount()}, ui::TableViewScrollPosition::Bottom,
                                     false);
        window->layoutPass();
        auto cell = table.cellForRowAtIndexPath({1, screen.totalCount()});
        // Returns null when the cell is not there or has no button with tag 1.
        return cell ? dynamic_cast<ui::Button*>(cell->contentView()->viewWithTag(1)) : nullptr;
    }
    std::shared_ptr<ui::ViewController> root;
};

struct Row {
    const char* content;
    bool reply;
    bool dash;
};

// Checks every row's content, reply flag and dash flag. It also checks that index -1 and the index
// one past the end both return nothing.
void expectRows(const ZTFeedbackViewController& screen, const std::vector<Row>& rows) {
    ASSERT_EQ(screen.totalCount(), static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto row = screen.getDictDataAtRowIndex(static_cast<int>(r));
        ASSERT_TRUE(row) << r;
        EXPECT_EQ(row->get("data")["content"].textForm(), rows[r].content) << r;
        EXPECT_EQ(row->get("isreply").boolValue(), rows[r].reply) << r;
        EXPECT_EQ(row->get("showdash").boolValue(), rows[r].dash) << r;
    }
    EXPECT_FALSE(screen.getDictDataAtRowIndex(-1));
    EXPECT_FALSE(screen.getDictDataAtRowIndex(static_cast<int>(rows.size())));
}

TEST_F(Feedback, ThreadsAndRepliesBecomeRowsAndAnEchoGoesFirst) {
    // The screen's own first page fails here, which leaves no trace.
    service().setBehaviour("/i/feedback/get.json", service::Behaviour{.status = 500});
    auto screen = open();
    ASSERT_TRUE(settle());
    // A failed first page leaves hasMoreFeedback true, so paging is still offered.
    EXPECT_TRUE(screen->hasMoreFeedback());
    auto page = foundation::json::parse(R"([
        {"id":30,"content":"一","time":1341000000,"user":{"username":"甲"},"reply":[]},
        {"id":20,"content":"二","time":1341000000,"user":"nobody",
         "reply":[{"id":21,"content":"二之一"},{"id":22,"content":"二之二"}]},
        "not a thread",
        {"id":10,"content":"三","time":1341000000,"reply":[{"id":11,"content":"三之一"}]}
    ])");
    // The page is posted straight to the screen as a fetch result, bypassing the service.
    foundation::NotificationCenter::defaultCenter().post(ZTAPIRequest::kFetchDone, nullptr,
                                                         {{"data", *page}});
    // The string entry "not a thread" is dropped. Only the last row of each thread shows the dash.
    // A thread with no replies is a single row with the dash.
    expectRows(*screen, {{"一", false, true},
                         {"二", false, false},
                         {"二之一", true, false},
                         {"二之二", true, true},
                         {"三", false, false},
                         {"三之一", true, true}});
    auto& table = *screen->feedbackTableView;
    // 6 feedback rows plus the load-more row give 7.
    EXPECT_EQ(table.numberOfRowsInSection(1), 7);
    // Thread "二" covers 3 rows: itself and its two replies. "三" starts at row 4, after "一" at 0
    // and rows 1 to 3 of "二".
    EXPECT_EQ(screen->feedbacks()[1].get("count").intValue(), 3);
    EXPECT_EQ(screen->feedbacks()[2].get("beginIndex").intValue(), 4);

    screen->inputTextView()->setText("能否支持竖排？");
    // An add success echoes the input text as a new first row.
    foundation::NotificationCenter::defaultCenter().post(ZTAPIRequest::kAddSuccess);
    expectRows(*screen, {{"能否支持竖排？", false, true},
                         {"一", false, true},
                         {"二", false, false},
                         {"二之一", true, false},
                         {"二之二", true, true},
                         {"三", false, false},
                         {"三之一", true, true}});
    EXPECT_EQ(screen->getDictDataAtRowIndex(0)->get("data")["user"]["username"].textForm(),
              "您的反馈");
    // The echo has no id and is labelled "您的反馈". The input text is left as it was.
    EXPECT_FALSE(screen->feedbacks()[0].contains("id"));
    EXPECT_EQ(screen->inputTextView()->text(), "能否支持竖排？");
}

TEST_F(Feedback, CellsAndRowHeights) {
    // An empty record gives the base height of 65 at width 412. Any content adds to it, and 600
    // characters give more than one line does.
    EXPECT_EQ(ZTFeedbackTableViewCell::calcHeight(Value(foundation::Dictionary{}), 412), 65);
    const int oneLine =
        ZTFeedbackTableViewCell::calcHeight(Value(foundation::Dictionary{{"content", "好"}}), 412);
    EXPECT_GT(oneLine, 65);
    std::string longText(600, 'x');
    EXPECT_GT(ZTFeedbackTableViewCell::calcHeight(
                  Value(foundation::Dictionary{{"content", longText}}), 412),
              oneLine);

    ZTFeedbackTableViewCell cell(ui::TableViewCellStyle::Default, "Cell");
    cell.setFrame({0, 0, 540, 120});
    auto record =
        foundation::json::parse(R"({"content":"谢谢","time":1341000000,"user":{"username":")" +
                                std::string(60, 'W') + R"("}})");
    cell.setFeedback(*record);
    cell.setIsReply(true);
    cell.layoutSubviews();
    const ui::Rect name = cell.userNameLabel()->frame();
    // With 60 "W"s, the name width is capped at kMaxNameWidth. The time label then sits at 318,
    // which is 98 + 200 + 20.
    EXPECT_EQ(name.origin, (ui::Point{98, 0}));
    EXPECT_EQ(name.width(), ZTFeedbackTableViewCell::kMaxNameWidth);
    EXPECT_EQ(cell.timeLabel()->frame().x(), 98 + 200 + 20);
    EXPECT_EQ(cell.avatarImageView()->frame(), (ui::Rect{34, 0, 44, 44}));
    // The separator is the bottom 1-point line of a 120-high cell, inset 34 on each side: 540 - 68
    // = 472 wide.
    EXPECT_EQ(cell.sepView()->frame(), (ui::Rect{34, 119, 540 - 68, 1}));
    cell.setIsReply(false);
    cell.layoutSubviews();
    // A thread row, unlike a reply, moves its avatar down to y 20.
    EXPECT_EQ(cell.avatarImageView()->frame().y(), 20);

    auto guest = foundation::json::parse(R"({"content":"x","user":"nobody"})");
    cell.setFeedback(*guest);
    // When "user" is not a dictionary, the name label is empty.
    EXPECT_EQ(cell.userNameLabel()->text(), "");
}

TEST_F(Feedback, LoadsPagesSendsAndFailsAgainstTheService) {
    signIn("u1", "读书人");
    auto screen = open();
    ASSERT_TRUE(runUntil([&] { return screen->totalCount() == 3; }));
    // Newest thread first; the older one carries the service's reply.
    expectRows(*screen, {{"下载的书在哪里？", false, true},
                         {"希望增加夜间模式。", false, false},
                         {"谢谢建议，已经在做了。", true, true}});
    // The first page is a GET for 10 items with the account and without "maxid".
    auto first = service().requests("/i/feedback/get.json");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].method, "GET");
    EXPECT_EQ(first[0].field("count"), "10");
    EXPECT_EQ(first[0].field("zentavoaccount"), "u1");
    EXPECT_EQ(first[0].field("maxid"), std::nullopt);
    screenshot("feedback-conversation");

    // A failed page keeps the load-more row for another try.
    service().setBehaviour("/i/feedback/get.json", service::Behaviour{.status = 500});
    // While the service returns 500, the load-more button stays available and enabled for another
    // try.
    auto* more = loadMoreButton(*screen);
    ASSERT_TRUE(more);
    tapView(*more);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(screen->hasMoreFeedback());
    more = loadMoreButton(*screen);
    ASSERT_TRUE(more);
    EXPECT_TRUE(more->isEnabled());

    service().clearBehaviours();
    service().clearRequests();
    tapView(*more);
    // The button is disabled as soon as it is tapped, before any reply arrives.
    EXPECT_FALSE(more->isEnabled());
    ASSERT_TRUE(runUntil([&] { return !screen->hasMoreFeedback(); }));
    auto next = service().requests("/i/feedback/get.json");
    ASSERT_EQ(next.size(), 1u);
    // The follow-up page sends maxid "1", where the first request sent none.
    EXPECT_EQ(next[0].field("maxid"), "1");
    // With no more feedback, section 1 loses its load-more row: 3 rows for 3 feedbacks.
    EXPECT_EQ(screen->feedbackTableView->numberOfRowsInSection(1), 3);

    // Sending: nothing for an empty text, the echo after the service's yes.
    tapView(*screen->sendButton());
    // Sending empty text makes no request and shows no HUD.
    EXPECT_TRUE(service().requests("/i/feedback/create.json").empty());
    EXPECT_FALSE(screen->hud());
    screen->inputTextView()->setText("希望能调字体。");
    screen->didSendButtonPressed();
    EXPECT_FALSE(screen->sendButton()->isEnabled());
    EXPECT_EQ(screen->hud()->labelText(), "正在发送反馈");
    // On success, the count grows from 3 to 4 with the echo at row 0. The send button is
    // re-enabled.
    ASSERT_TRUE(runUntil([&] { return screen->totalCount() == 4; }));
    EXPECT_EQ(screen->hud()->labelText(), "反馈发送成功");
    EXPECT_TRUE(screen->sendButton()->isEnabled());
    EXPECT_EQ(screen->getDictDataAtRowIndex(0)->get("data")["content"].textForm(),
              "希望能调字体。");
    auto sent = service().requests("/i/feedback/create.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("content"), "希望能调字体。");
    EXPECT_EQ(sent[0].field("zentavoaccount"), "u1");
    EXPECT_TRUE(sent[0].field("os") && sent[0].field("platname"));
    // The request carries "os" and "platname" but no "network".
    EXPECT_EQ(sent[0].field("network"), std::nullopt);
    // One second after success, the HUD is gone from the view tree.
    advance(1);
    EXPECT_FALSE(screen->hud()->superview());
    screenshot("feedback-sent");

    service().setBehaviour("/i/feedback/create.json", service::Behaviour{.status = 500});
    tapView(*screen->sendButton());
    ASSERT_TRUE(runUntil([&] { return screen->hud()->labelText() == "反馈发送失败"; }));
    EXPECT_TRUE(screen->sendButton()->isEnabled());
    EXPECT_EQ(screen->totalCount(), 4);
    // On failure, the HUD reports the failure. No echo is added, and the text stays in the input
    // for a retry.
    EXPECT_EQ(screen->inputTextView()->text(), "希望能调字体。");
}

// With no account signed in, both the fetch and the send leave out "zentavoaccount".
TEST_F(Feedback, SignedOutRequestsCarryNoAccount) {
    auto screen = open();
    ASSERT_TRUE(settle());
    screen->inputTextView()->setText("你好");
    tapView(*screen->sendButton());
    ASSERT_TRUE(settle());
    for (const char* path : {"/i/feedback/get.json", "/i/feedback/create.json"}) {
        auto requests = service().requests(path);
        ASSERT_FALSE(requests.empty()) << path;
        EXPECT_EQ(requests[0].field("zentavoaccount"), std::nullopt) << path;
    }
}

}  // namespace
