#pragma once
// The pull-to-refresh header (above a list's content) and footer (below
// it): a status line, an arrow and a spinner, in one of three states. The
// list screens drive the states from their scroll callbacks; the view only
// shows them: the arrow turns on entering Pulling, and gives way to the
// spinner while Loading.

#include <memory>
#include <string>

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

enum class PullRefreshState { Pulling = 0, Normal = 1, Loading = 2 };

class PullRefreshView : public View {
  public:
    static constexpr double kArrowTurnDuration = 0.18;

    PullRefreshState state() const { return state_; }
    void setState(PullRefreshState state);
    // The status line's text for a state.
    virtual std::string statusText(PullRefreshState state) const = 0;

    const std::shared_ptr<Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<Label>& lastUpdatedLabel() const { return lastUpdatedLabel_; }
    const std::shared_ptr<ImageView>& arrowImageView() const { return arrow_; }
    const std::shared_ptr<ActivityIndicator>& activityIndicator() const { return spinner_; }

  protected:
    // `header`: the arrow points down at rest and the parts sit at the
    // bottom edge; a footer's arrow points up and its parts sit at the top.
    PullRefreshView(const Rect& frame, bool header);
    void applyState(bool animated);

  private:
    bool header_;
    PullRefreshState state_ = PullRefreshState::Normal;
    std::shared_ptr<Label> statusLabel_;
    std::shared_ptr<Label> lastUpdatedLabel_;
    std::shared_ptr<ImageView> arrow_;
    std::shared_ptr<ActivityIndicator> spinner_;
};

class RefreshHeaderView : public PullRefreshView {
  public:
    explicit RefreshHeaderView(const Rect& frame);
    std::string statusText(PullRefreshState state) const override;
    std::string typeName() const override { return "RefreshHeaderView"; }
};

class RefreshFooterView : public PullRefreshView {
  public:
    explicit RefreshFooterView(const Rect& frame);
    std::string statusText(PullRefreshState state) const override;
    std::string typeName() const override { return "RefreshFooterView"; }
};

}  // namespace ui
