/*
 * Runs the feedback screen's table. Section 0 holds one input row with a text view and a send
 * button. Section 1 lists the loaded threads, flattened into rows, and ends with a load-more row
 * while hasMoreFeedback_ is true. Requests go through ZTAPIRequest's shared instance and come back
 * as notifications, observed from viewDidLoad, that update feedbacks_ and totalCount_ and reload
 * the table. Each stored thread carries "count" (rows it takes) and "beginIndex" (its first flat
 * row), which getDictDataAtRowIndex uses to map a row back to a message or a reply. A successful
 * send inserts a local echo at the front and shifts every beginIndex by one.
 */
#include "app/Store/ZTFeedbackViewController.h"

#include <ctime>

#include "app/DataProvider/ZTBuildSettings.h"
#include "app/Store/ZTAPIRequest.h"
#include "app/Store/ZTFeedbackTableViewCell.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

ZT_DECLARE_INTERFACE(ZTFeedbackViewController)

namespace {

using foundation::Dictionary;
using foundation::Value;

// Appended to the static host to form the avatar URL of the local echo's user.
constexpr const char* kEchoAvatarPath = "/images/avatar/default.png";
// Delay passed to the overlay's hide after a send succeeds; the failure delay below is shorter.
constexpr double kSentDelay = 0.5;
constexpr double kFailedDelay = 0.3;

// One row for the thread's own message plus one per reply, so three replies give 4. A missing,
// non-array or empty "reply" gives 1.
int rowsOf(const Dictionary& thread) {
    const Value& replies = thread.get("reply");
    if (replies.isArray() && !replies.array()->empty()) {
        return 1 + static_cast<int>(replies.array()->size());
    }
    return 1;
}

}  // namespace

ZTFeedbackViewController::ZTFeedbackViewController()
    : ui::ViewController("ZTFeedbackViewController") {
    ZT_LINK_INTERFACE(ZTFeedbackViewController);
}

ZTFeedbackViewController::~ZTFeedbackViewController() {
    // Observers are removed by pointer, so no notification reaches the handlers after destruction.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void ZTFeedbackViewController::viewDidLoad() {
    // Reset on every load, so a reloaded view offers the load-more row again.
    hasMoreFeedback_ = true;
    // Both the observers and the button closure need a shared pointer, so the controller must
    // already be owned by a shared_ptr here.
    auto self = std::static_pointer_cast<ZTFeedbackViewController>(shared_from_this());
    auto& center = foundation::NotificationCenter::defaultCenter();
    // All three observers are registered before the first fetch at the end of this method, so its
    // reply has a handler.
    center.addObserver(self, ZTAPIRequest::kAddFailed, nullptr,
                       &ZTFeedbackViewController::_addFeedbackFailed);
    center.addObserver(self, ZTAPIRequest::kAddSuccess, nullptr,
                       &ZTFeedbackViewController::_addFeedbackSuccess);
    center.addObserver(self, ZTAPIRequest::kFetchDone, nullptr,
                       &ZTFeedbackViewController::_fetchFeedbackDone);
    if (headerBackground) {
        if (auto banner = graphics::ImageLibrary::imageNamed("offlineBanner.png")) {
            headerBackground->setImage(banner->stretchable(37, 36));
        }
    }
    setTitle("意见反馈");
    // The close button captures a weak pointer, so the navigation item does not keep the
    // controller alive.
    std::weak_ptr<ZTFeedbackViewController> weak = self;
    navigationItem().setRightBarButtonItem(
        std::make_shared<ui::BarButtonItem>("关闭", ui::BarButtonItemStyle::Plain, [weak] {
            if (auto screen = weak.lock()) screen->didDoneClick();
        }));
    // First page: kPageSize threads and no max id.
    ZTAPIRequest::sharedRequest().fetchUserFeedback(kPageSize, std::nullopt, std::nullopt);
    if (feedbackTableView) {
        feedbackTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        feedbackTableView->setScrollsToTop(true);
    }
}

// Only views are dropped; feedbacks_ and totalCount_ survive. Observers are removed too, so
// results that arrive while unloaded are lost until viewDidLoad registers again.
void ZTFeedbackViewController::viewDidUnload() {
    feedbackTableView.reset();
    headerBackground.reset();
    topBannerView.reset();
    topBannerImageView.reset();
    titleLabel.reset();
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void ZTFeedbackViewController::didDoneClick() {
    if (auto* navigation = navigationController()) {
        navigation->dismissViewController(true);
    } else {
        dismissViewController(true);
    }
}

// Section 1 stays empty until a row is loaded, even while more may exist. For example, threads
// with 1 and 3 replies give totalCount_ 2 + 4 = 6, plus the load-more row, for 7 rows.
int ZTFeedbackViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 0) return 1;
    if (totalCount_ <= 0) return 0;
    return totalCount_ + (hasMoreFeedback_ ? 1 : 0);
}

// The row index totalCount_ has no thread data, so it falls through to the load-more height.
std::optional<ui::Float> ZTFeedbackViewController::heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& path) {
    if (path.section == 0) return kInputRowHeight;
    if (auto row = getDictDataAtRowIndex(path.row)) {
        return ZTFeedbackTableViewCell::calcHeight(row->get("data"), kTextWidth);
    }
    return kLoadMoreRowHeight;
}

// The text view and send button are created only when no "firstCell" can be dequeued.
// inputTextView_ and sendButton_ then point into that cell, and a reused cell keeps them.
std::shared_ptr<ui::TableViewCell> ZTFeedbackViewController::inputCell(ui::TableView& table) {
    if (auto cell = table.dequeueReusableCell("firstCell")) return cell;
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "firstCell");
    inputTextView_ = std::make_shared<ui::TextView>(ui::Rect{36, 20, 464, 226});
    inputTextView_->setEditable(true);
    inputTextView_->setTextColor(graphics::Color::fromRGB255(50, 90, 192));
    inputTextView_->setFont(graphics::Font::systemFont(16));
    inputTextView_->setBackgroundColor(ui::Color::white());
    inputTextView_->setClipsToBounds(true);
    inputTextView_->setTag(300);
    inputTextView_->setDelegate(
        std::static_pointer_cast<ZTFeedbackViewController>(shared_from_this()));
    // The toolkit's views have no layer border: a frame one point wider
    // stands in for it.
    auto border = std::make_shared<ui::View>(ui::Rect{35, 19, 466, 228});
    border->setBackgroundColor(ui::Color::fromWhite(0.9));
    cell->contentView()->addSubview(border);
    cell->contentView()->addSubview(inputTextView_);
    sendButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect{32, 266, 472, 48});
    sendButton_->setImage(graphics::ImageLibrary::imageNamed("feedback_sendnormal.png"),
                          ui::ControlStateNormal);
    sendButton_->setImage(graphics::ImageLibrary::imageNamed("feedback_sendclick.png"),
                          ui::ControlStateHighlighted);
    sendButton_->addTarget(std::static_pointer_cast<ZTFeedbackViewController>(shared_from_this()),
                           &ZTFeedbackViewController::didSendButtonPressed, ui::TouchUpInside);
    cell->contentView()->addSubview(sendButton_);
    return cell;
}

// Tag 1 is how the button is found again in a reused cell.
std::shared_ptr<ui::TableViewCell> ZTFeedbackViewController::loadMoreCell(ui::TableView& table) {
    auto cell = table.dequeueReusableCell("secondCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "secondCell");
        auto button =
            std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect{32, 10, 474, 48});
        button->setImage(graphics::ImageLibrary::imageNamed("feedback_loadmorenormal.png"),
                         ui::ControlStateNormal);
        button->setImage(graphics::ImageLibrary::imageNamed("feedback_loadmoreclick.png"),
                         ui::ControlStateHighlighted);
        button->setTag(1);
        button->addTarget(std::static_pointer_cast<ZTFeedbackViewController>(shared_from_this()),
                          &ZTFeedbackViewController::didLoadMoreFeedbackButtonPressed,
                          ui::TouchUpInside);
        cell->contentView()->addSubview(button);
    }
    // Re-enabled on every dequeue, because didLoadMoreFeedbackButtonPressed disables it while a
    // fetch is pending; the reload after the fetch brings it back enabled.
    if (auto* button = dynamic_cast<ui::Button*>(cell->contentView()->viewWithTag(1))) {
        button->setEnabled(true);
    }
    return cell;
}

// Three kinds of row: the input cell, a feedback cell for any row inside the threads, and the
// load-more cell for the row getDictDataAtRowIndex rejects, which is index totalCount_.
std::shared_ptr<ui::TableViewCell> ZTFeedbackViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    std::shared_ptr<ui::TableViewCell> cell;
    if (path.section == 0) {
        cell = inputCell(table);
    } else if (auto row = getDictDataAtRowIndex(path.row)) {
        auto feedbackCell =
            std::dynamic_pointer_cast<ZTFeedbackTableViewCell>(table.dequeueReusableCell("Cell"));
        if (!feedbackCell) {
            feedbackCell =
                std::make_shared<ZTFeedbackTableViewCell>(ui::TableViewCellStyle::Default, "Cell");
        }
        feedbackCell->setFeedback(row->get("data"));
        feedbackCell->setIsReply(row->get("isreply").boolValue());
        feedbackCell->setShowDash(row->get("showdash").boolValue());
        cell = feedbackCell;
    } else {
        cell = loadMoreCell(table);
    }
    // Applied to all three kinds, so no row shows a selection.
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

// A thread-shaped dictionary for text just sent. Its time is Unix seconds as a string, with count
// 1 and beginIndex 0 because it goes in first with no replies. It has no "id" or "reply" key.
Dictionary ZTFeedbackViewController::makeContent(const std::string& text) {
    Dictionary user{{"avatar", ZTBuildSettings::staticHost() + kEchoAvatarPath},
                    {"username", "您的反馈"}};
    const auto now = static_cast<long long>(std::time(nullptr));
    return Dictionary{{"content", text},
                      {"time", std::to_string(now)},
                      {"user", Value(std::move(user))},
                      {"count", 1},
                      {"beginIndex", 0}};
}

// beginIndex is the current totalCount_, so this must run before totalCount_ grows for this
// thread. For example, with totalCount_ 6 and 2 replies, the thread gets beginIndex 6 and count 3,
// and the caller then raises totalCount_ to 9.
Dictionary ZTFeedbackViewController::makeMultDictFromDict(const Dictionary& thread) const {
    Dictionary out = thread;
    out.set("count", rowsOf(thread));
    out.set("beginIndex", totalCount_);
    return out;
}

std::optional<Dictionary> ZTFeedbackViewController::getDictDataAtRowIndex(int row) const {
    // Rows outside [0, totalCount_) give nothing, which is what marks the load-more row.
    if (row < 0 || row >= totalCount_) return std::nullopt;
    std::size_t holder = 0;
    // Keeps the last thread whose beginIndex is at most the row; this relies on beginIndex
    // increasing along feedbacks_.
    for (std::size_t i = 0; i < feedbacks_.size(); ++i) {
        if (feedbacks_[i].get("beginIndex").intValue() <= row) holder = i;
    }
    if (feedbacks_.empty()) return std::nullopt;
    const Dictionary& thread = feedbacks_[holder];
    const int begin = static_cast<int>(thread.get("beginIndex").intValue());
    // The row after this thread's last one: the next thread's beginIndex, or totalCount_ for the
    // last thread.
    const int next = holder + 1 < feedbacks_.size()
                         ? static_cast<int>(feedbacks_[holder + 1].get("beginIndex").intValue())
                         : totalCount_;
    // Offset inside the thread: 0 is the thread's own message, and k ≥ 1 is reply k−1. With
    // threads at 0 (count 2) and 2 (count 4), row 4 gives holder 1, begin 2, next 6 and k 2, so
    // reply 1, with no dash; row 5 is the one with showdash true.
    const int k = row - begin;
    Value data;
    if (k == 0) {
        data = Value(thread);
    } else {
        const Value& replies = thread.get("reply");
        data = replies.at(static_cast<std::size_t>(k - 1));
    }
    return Dictionary{{"data", data}, {"isreply", k > 0}, {"showdash", row + 1 == next}};
}

void ZTFeedbackViewController::_fetchFeedbackDone(const foundation::Notification& notification) {
    // Three outcomes. A failure flag keeps paging open; data that is absent or not an array ends
    // paging; an array appends its dictionary elements and skips the rest. An empty array appends
    // nothing but leaves paging open.
    const Value& data = notification.userInfo.get("data");
    if (notification.userInfo.get(ZTAPIRequest::kFailedKey).boolValue()) {
        // Nothing came back: the load-more row stays so that the user can try again.
    } else if (!data.isArray()) {
        hasMoreFeedback_ = false;
    } else {
        for (const Value& element : *data.array()) {
            const Dictionary* thread = element.dictionary();
            if (!thread) continue;
            // makeMultDictFromDict reads totalCount_ before it is raised below, so each thread
            // begins where the previous one ended.
            Dictionary row = makeMultDictFromDict(*thread);
            totalCount_ += static_cast<int>(row.get("count").intValue());
            feedbacks_.push_back(std::move(row));
        }
    }
    // Reloaded in every case, which also re-enables the load-more button through loadMoreCell.
    if (feedbackTableView) feedbackTableView->reloadData();
}

void ZTFeedbackViewController::didLoadMoreFeedbackButtonPressed(ui::Control& button) {
    // Does nothing once paging has ended, and the button stays disabled until the next reload.
    if (!hasMoreFeedback_) return;
    button.setEnabled(false);
    std::optional<std::string> maxid;
    // The max id is the last thread's "id" in text form. When that thread has no id, as a local
    // echo does, the request goes without one, like the first page.
    if (!feedbacks_.empty()) {
        const Value& id = feedbacks_.back().get("id");
        if (!id.isNull()) maxid = id.textForm();
    }
    ZTAPIRequest::sharedRequest().fetchUserFeedback(kPageSize, maxid, std::nullopt);
}

void ZTFeedbackViewController::didSendButtonPressed() {
    // Does nothing for empty text or before the input cell exists. Otherwise the send button stays
    // disabled until the success or failure handler runs.
    if (!inputTextView_ || inputTextView_->text().empty()) return;
    sendButton_->setEnabled(false);
    inputTextView_->resignFirstResponder();
    // The overlay goes on the key window when there is one, else on this controller's view.
    ui::View* host = ui::Screen::main().keyWindow();
    if (!host) host = view().get();
    // Created once and reused. Because it removes itself on hide, it is added to the host again on
    // each send.
    if (!hud_) {
        hud_ = std::make_shared<ui::ProgressOverlay>(*host);
        hud_->setRemoveFromSuperViewOnHide(true);
    }
    host->addSubview(hud_);
    hud_->setLabelText("正在发送反馈");
    hud_->show(true);
    ZTAPIRequest::sharedRequest().addUserFeedback(inputTextView_->text());
}

void ZTFeedbackViewController::_addFeedbackSuccess(const foundation::Notification&) {
    if (sendButton_) sendButton_->setEnabled(true);
    if (hud_) {
        hud_->setLabelText("反馈发送成功");
        hud_->hide(true, kSentDelay);
    }
    // The echo takes row 0, so every existing thread moves down one row, and totalCount_ grows by
    // the echo's count of 1.
    for (auto& thread : feedbacks_) {
        thread.set("beginIndex", thread.get("beginIndex").intValue() + 1);
    }
    // The echo takes whatever the text view holds when the notification arrives; the text view is
    // not cleared.
    feedbacks_.insert(feedbacks_.begin(),
                      makeContent(inputTextView_ ? inputTextView_->text() : std::string()));
    totalCount_ += 1;
    if (feedbackTableView) feedbackTableView->reloadData();
}

// Only the button and overlay change; the table and the typed text stay as they were.
void ZTFeedbackViewController::_addFeedbackFailed(const foundation::Notification&) {
    if (sendButton_) sendButton_->setEnabled(true);
    if (hud_) {
        hud_->setLabelText("反馈发送失败");
        hud_->hide(true, kFailedDelay);
    }
}
