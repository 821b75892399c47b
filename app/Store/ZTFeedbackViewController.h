#pragma once
// The feedback conversation: a row to write and send a message, then the
// service's threads, each its first message followed by its replies, ten
// threads a page, with a load-more row at the end while more may exist.
// Made from the interface file "ZTFeedbackViewController" and shown in a
// navigation controller. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

class ZTSlideViewController;

class ZTFeedbackViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::TextViewDelegate {
  public:
    static constexpr int kPageSize = 10;
    static constexpr ui::Float kInputRowHeight = 332;
    static constexpr ui::Float kLoadMoreRowHeight = 68;
    static constexpr ui::Float kTextWidth = 412;

    ZTFeedbackViewController();
    ~ZTFeedbackViewController() override;

    void setSliderController(std::weak_ptr<ZTSlideViewController> shell) {
        sliderController_ = std::move(shell);
    }
    std::shared_ptr<ZTSlideViewController> sliderController() const {
        return sliderController_.lock();
    }

    // Outlets, connected by the interface file.
    std::shared_ptr<ui::TableView> feedbackTableView;
    std::shared_ptr<ui::ImageView> headerBackground;
    ui::ViewPtr topBannerView;
    std::shared_ptr<ui::ImageView> topBannerImageView;
    std::shared_ptr<ui::Label> titleLabel;

    void viewDidLoad() override;
    void viewDidUnload() override;

    // Table.
    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& path) override;
    std::optional<ui::Float> heightForRowAtIndexPath(ui::TableView& table,
                                                     const ui::IndexPath& path) override;

    // Actions.
    void didSendButtonPressed();
    void didLoadMoreFeedbackButtonPressed(ui::Control& button);
    void didDoneClick();

    // Notification handlers.
    void _addFeedbackSuccess(const foundation::Notification& notification);
    void _addFeedbackFailed(const foundation::Notification& notification);
    void _fetchFeedbackDone(const foundation::Notification& notification);

    // The local echo of a sent message.
    static foundation::Dictionary makeContent(const std::string& text);
    // A thread with its "count" (rows it takes) and "beginIndex" (first row).
    foundation::Dictionary makeMultDictFromDict(const foundation::Dictionary& thread) const;
    // {"data", "isreply", "showdash"} for a row of the threads; nothing
    // outside them.
    std::optional<foundation::Dictionary> getDictDataAtRowIndex(int row) const;

    const std::vector<foundation::Dictionary>& feedbacks() const { return feedbacks_; }
    int totalCount() const { return totalCount_; }
    bool hasMoreFeedback() const { return hasMoreFeedback_; }
    const std::shared_ptr<ui::TextView>& inputTextView() const { return inputTextView_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::ProgressOverlay>& hud() const { return hud_; }

  private:
    std::shared_ptr<ui::TableViewCell> inputCell(ui::TableView& table);
    std::shared_ptr<ui::TableViewCell> loadMoreCell(ui::TableView& table);

    std::vector<foundation::Dictionary> feedbacks_;
    std::shared_ptr<ui::TextView> inputTextView_;
    std::shared_ptr<ui::Button> sendButton_;
    int totalCount_ = 0;
    bool hasMoreFeedback_ = true;
    std::shared_ptr<ui::ProgressOverlay> hud_;
    std::weak_ptr<ZTSlideViewController> sliderController_;
};
