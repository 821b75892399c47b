#pragma once
// A box in the middle of a view (or window) with a spinner, a custom view
// or a progress ring, a text and a detail text, over the whole of that
// view. It takes the touches meant for the views beneath unless its user
// interaction is turned off. It can run a task on a worker thread and hide
// itself when the task ends; the delegate hears, on the main thread, that
// it has hidden.
//
//   auto hud = std::make_shared<ui::ProgressOverlay>(*window);
//   window->addSubview(hud);
//   hud->setDelegate(screen);
//   hud->setLabelText("正在加载...");
//   hud->showWhileExecuting([screen] { screen->loadDiskStatusArray(); }, false);

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"

namespace ui {

class ProgressOverlay;

class ProgressOverlayDelegate {
  public:
    virtual ~ProgressOverlayDelegate() = default;
    virtual void hudWasHidden(ProgressOverlay& overlay) {}
};

enum class ProgressOverlayMode { Indeterminate, Determinate, CustomView, Text };

class ProgressOverlay : public View {
  public:
    static constexpr double kFadeDuration = 0.3;

    // As large as `over` (a view or a window) and following its size.
    explicit ProgressOverlay(View& over);

    // Makes one, adds it to the view and shows it.
    static std::shared_ptr<ProgressOverlay> showAddedTo(View& view, bool animated);

    ProgressOverlayMode mode() const { return mode_; }
    void setMode(ProgressOverlayMode mode);
    const std::string& labelText() const { return labelText_; }
    void setLabelText(const std::string& text);
    const std::string& detailsLabelText() const { return detailsText_; }
    void setDetailsLabelText(const std::string& text);
    const ViewPtr& customView() const { return customView_; }
    void setCustomView(ViewPtr view);
    // The box's colour; without one, black at the opacity.
    void setColor(std::optional<Color> color) { color_ = color; }
    double opacity() const { return opacity_; }
    void setOpacity(double opacity) { opacity_ = opacity; }
    Float margin() const { return margin_; }
    void setMargin(Float margin);
    Float xOffset() const { return xOffset_; }
    void setXOffset(Float offset);
    Float yOffset() const { return yOffset_; }
    void setYOffset(Float offset);
    void setLabelFont(const graphics::Font& font);
    void setDetailsLabelFont(const graphics::Font& font);
    // Determinate mode, from 0 to 1.
    float progress() const { return progress_; }
    void setProgress(float progress) { progress_ = progress; }
    bool dimBackground() const { return dim_; }
    void setDimBackground(bool on) { dim_ = on; }
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool on) { removeOnHide_ = on; }

    std::shared_ptr<ProgressOverlayDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ProgressOverlayDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    // Shows, runs the task on a worker thread, hides on the main thread when it returns.
    void showWhileExecuting(std::function<void()> task, bool animated);
    bool isShown() const { return shown_; }
    bool isTaskInProgress() const { return taskInProgress_; }
    // The box in the overlay's coordinates.
    Rect boxFrame() const { return box_; }
    const std::shared_ptr<Label>& label() const { return label_; }
    const std::shared_ptr<Label>& detailsLabel() const { return details_; }

    void layoutSubviews() override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "ProgressOverlay"; }
    std::string inspectText() const override { return labelText_; }

  private:
    void done();

    ProgressOverlayMode mode_ = ProgressOverlayMode::Indeterminate;
    std::string labelText_;
    std::string detailsText_;
    ViewPtr customView_;
    std::shared_ptr<ActivityIndicator> indicator_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<Label> details_;
    std::optional<Color> color_;
    double opacity_ = 0.8;
    Float margin_ = 20;
    Float xOffset_ = 0;
    Float yOffset_ = 0;
    float progress_ = 0;
    bool dim_ = false;
    bool removeOnHide_ = false;
    bool shown_ = false;
    bool taskInProgress_ = false;
    Rect box_;
    std::weak_ptr<ProgressOverlayDelegate> delegate_;
};

}  // namespace ui
