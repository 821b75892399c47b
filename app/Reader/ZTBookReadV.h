#pragma once
// The reader's whole-screen view: two stacked sheets (ZTPageView) of which
// the top one shows the place being read, the gestures that turn pages and
// open the contents panel, the half-second slide of a page turn, the tool
// bars (the reader bar with its five buttons, the progress slider, the
// bookmark flag and the frame images), the waiting indicator, the tip box
// and the brightness cover. It has no reading logic: it asks its delegate,
// the reader. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "app/Reader/ZTBookNavBar.h"
#include "app/Reader/ZTBookReadVDelegate.h"
#include "app/Reader/ZTBookReadVInterface.h"
#include "app/Reader/ZTPageView.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

class ZTBookReadV : public ui::View,
                    public ZTBookReadVInterface,
                    public ui::GestureRecognizerDelegate {
  public:
    static constexpr double kSlideDuration = 0.5;
    static constexpr double kToolBarFadeDuration = 0.3;
    static constexpr double kTipFadeDuration = 0.5;

    // Takes the main screen's bounds as its frame (`frame` is not used).
    static std::shared_ptr<ZTBookReadV> initWithDelegate(
        std::weak_ptr<ZTBookReadVDelegate> delegate,
        std::weak_ptr<ui::TextContentViewDelegate> txcDelegate, const ui::Rect& frame = {});

    // ZTBookReadVInterface
    void setAttributedText(ZTPagePtr left, ZTPagePtr rightPage) override;
    void resetTextViews() override;
    void showWaiting(bool waiting) override;
    void showTipWithString(const std::optional<std::string>& tip) override;
    void setProgressSliderEnabled(bool enabled) override;
    void setBookMarked(bool marked) override;
    void setTitle(const std::string& left, const std::string& right) override;
    void setPageNumber(int number, int totalPage) override;
    void setProgressValue(float value) override;

    // YES shows the tool bars, NO hides them.
    void hideToolBar(bool show);
    // Brightness 1 leaves the page clear, 0 darkens it by 60 %.
    void setLight(float value);
    void setBgColor(const ui::Fill& fill);
    // Dormant: nothing calls them.
    void setText(const std::string& text);
    void readProgress(float value);
    void setTextColor(const ui::Color& color);

    void gotoPrePage();
    void gotoNextPage();
    void slideToPrePage();
    void slideToNextPage();
    void pagingAnimation(bool forward);
    ui::Rect textViewFrame() const;

    // Where on the page a tap falls: the outer quarters turn, the middle
    // shows or hides the bars.
    enum class TapZone { Previous, Bars, Next };
    void handleTap(ui::GestureRecognizer& recognizer);
    // A tap in the zone, as the tap recognizer reports it.
    void tapInZone(TapZone zone);
    // The keyboard stands for touches: Right, Down, Page Down and Space tap
    // the next-page zone, Left, Up and Page Up the previous-page zone, and
    // Escape presses the back button while the bars are shown. Where the
    // touch would not reach (while waiting, under a panel) nothing happens.
    bool keyDown(ui::Key key) override;
    void handleSwipe(ui::GestureRecognizer& recognizer);
    void handleSidebar(ui::GestureRecognizer& recognizer);
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer,
                                             const ui::Touch& touch) override;

    // The sheet on top and the one beneath it.
    const std::shared_ptr<ZTPageView>& topPageView() const;
    const std::shared_ptr<ZTPageView>& hiddenPageView() const;
    const std::shared_ptr<ZTPageView>& textView() const { return textView_; }
    const std::shared_ptr<ZTPageView>& tmpTextView() const { return tmpTextView_; }
    const std::shared_ptr<ui::Slider>& progressSlider() const { return progressSlider_; }
    const std::shared_ptr<ZTBookNavBar>& navBar() const { return navBar_; }
    const std::shared_ptr<ui::Button>& btnBookMarkFlag() const { return btnBookMarkFlag_; }
    const std::shared_ptr<ui::Button>& iBtnBack() const { return iBtnBack_; }
    const std::shared_ptr<ui::Button>& iBtnChapter() const { return iBtnChapter_; }
    const std::shared_ptr<ui::Button>& iBtnAdjustFont() const { return iBtnAdjustFont_; }
    const std::shared_ptr<ui::Button>& iBtnAdjustLight() const { return iBtnAdjustLight_; }
    const std::shared_ptr<ui::Button>& iBtnAddMark() const { return iBtnAddMark_; }
    const std::shared_ptr<ui::ImageView>& iBgRightSide() const { return iBgRightSide_; }
    const std::shared_ptr<ui::ImageView>& iBgBottomSide() const { return iBgBottomSide_; }
    const std::shared_ptr<ui::ImageView>& iBgLeftSide() const { return iBgLeftSide_; }
    const std::shared_ptr<ui::ActivityIndicator>& waitView() const { return waitView_; }
    const std::shared_ptr<ui::ImageView>& tipV() const { return tipV_; }
    const std::shared_ptr<ui::Label>& tip() const { return tip_; }
    const std::shared_ptr<ui::View>& lightView() const { return lightView_; }
    const std::shared_ptr<ui::SwipeGestureRecognizer>& leftSwipeGesture() const {
        return leftSwipeGesture_;
    }
    const std::shared_ptr<ui::SwipeGestureRecognizer>& rightSwipeGesture() const {
        return rightSwipeGesture_;
    }
    const std::shared_ptr<ui::SwipeGestureRecognizer>& twoFingerGesture() const {
        return twoFingerGesture_;
    }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapGesture() const { return tapGesture_; }
    const std::string& text() const { return text_; }

    bool isToolBarHidden() const { return isToolBarHidden_; }
    bool isCurrentView() const { return isCurrentView_; }
    bool isAnimationing() const { return isAnimationing_; }
    bool isShowingSubView() const { return isShowingSubView_; }
    void setIsShowingSubView(bool showing) { isShowingSubView_ = showing; }
    std::shared_ptr<ZTBookReadVDelegate> delegate() const { return delegate_.lock(); }

    void layoutSubviews() override;
    std::string typeName() const override { return "ZTBookReadV"; }

    // Use initWithDelegate.
    ZTBookReadV(std::weak_ptr<ZTBookReadVDelegate> delegate, const ui::Rect& frame);

  private:
    void build(const std::weak_ptr<ui::TextContentViewDelegate>& txcDelegate);
    void buildTip();
    void buildGestures();
    void initToolBars();
    std::shared_ptr<ui::Button> barButton(const std::string& image, const ui::Rect& frame,
                                          void (ZTBookReadVDelegate::*action)());
    void buildSlider();
    void layoutToolBars(ui::Float w, ui::Float h);
    void forEachTitleLabel(const std::function<void(ui::Label&)>& fn);
    void enableSwipes();
    void finishSlide();

    std::weak_ptr<ZTBookReadVDelegate> delegate_;
    std::shared_ptr<ui::ActivityIndicator> waitView_;
    std::shared_ptr<ui::Slider> progressSlider_;
    std::shared_ptr<ZTPageView> textView_;
    std::shared_ptr<ZTPageView> tmpTextView_;
    bool isToolBarHidden_ = false;
    std::shared_ptr<ZTBookNavBar> navBar_;
    bool isCurrentView_ = true;
    bool isAnimationing_ = false;
    bool isShowingSubView_ = false;
    std::shared_ptr<ui::View> lightView_;
    std::shared_ptr<ui::Button> btnBookMarkFlag_;
    std::shared_ptr<ui::Button> iBtnBack_;
    std::shared_ptr<ui::Button> iBtnChapter_;
    std::shared_ptr<ui::Button> iBtnAdjustFont_;
    std::shared_ptr<ui::Button> iBtnAdjustLight_;
    std::shared_ptr<ui::Button> iBtnAddMark_;
    std::shared_ptr<ui::ImageView> iBgRightSide_;
    std::shared_ptr<ui::ImageView> iBgBottomSide_;
    std::shared_ptr<ui::ImageView> iBgLeftSide_;
    std::shared_ptr<ui::ImageView> tipV_;
    std::shared_ptr<ui::Label> tip_;
    std::shared_ptr<ui::SwipeGestureRecognizer> leftSwipeGesture_;
    std::shared_ptr<ui::SwipeGestureRecognizer> rightSwipeGesture_;
    std::shared_ptr<ui::SwipeGestureRecognizer> twoFingerGesture_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
    std::string text_;
};
