// The reader view's tool bars: the reader bar and its buttons, the frame
// images, the progress slider, the bookmark flag and the brightness cover.

#include "app/Reader/ZTBookReadV.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"

namespace {

graphics::ImagePtr bundleImage(const std::string& name) {
    return graphics::ImageLibrary::imageNamed(name);
}

std::shared_ptr<ui::ImageView> edgeImage(const std::string& name) {
    auto view = std::make_shared<ui::ImageView>();
    view->setImage(bundleImage(name));
    return view;
}

}  // namespace

// The delegate is captured weakly as it stands now, so delegate_ must be set before initToolBars
// or the button never acts. The action is one of the delegate's no-argument members, called on
// touch-up inside, and the button goes onto navBar_, which must already exist.
std::shared_ptr<ui::Button> ZTBookReadV::barButton(const std::string& image, const ui::Rect& frame,
                                                   void (ZTBookReadVDelegate::*action)()) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    button->setBackgroundImage(bundleImage(image), ui::ControlStateNormal);
    std::weak_ptr<ZTBookReadVDelegate> weak = delegate_;
    button->addAction(
        [weak, action](ui::Control&) {
            if (auto d = weak.lock()) ((*d).*action)();
        },
        ui::TouchUpInside);
    navBar_->addSubview(button);
    return button;
}

void ZTBookReadV::initToolBars() {
    navBar_ = std::make_shared<ZTBookNavBar>();
    // These are the portrait frames; layoutToolBars sets them again for the actual orientation.
    iBtnBack_ = barButton("btn_back.png", {75, 2, 50, 36}, &ZTBookReadVDelegate::onBack);
    iBtnBack_->titleLabel()->setFont(ui::Font::boldSystemFont(13));
    iBtnChapter_ =
        barButton("btn_chapter.png", {150, 2, 36, 36}, &ZTBookReadVDelegate::openChapterList);
    iBtnAdjustFont_ =
        barButton("btn_font.png", {537, 2, 36, 36}, &ZTBookReadVDelegate::openFontSetting);
    iBtnAdjustLight_ =
        barButton("btn_light.png", {597, 2, 36, 36}, &ZTBookReadVDelegate::openLightSetting);
    iBtnAddMark_ =
        barButton("btn_bookmark.png", {657, 2, 36, 36}, &ZTBookReadVDelegate::addBookMarkCommand);
    addSubview(navBar_);

    // The edge images get no frame here; layoutToolBars sizes them.
    iBgRightSide_ = edgeImage("reader_right_bg");
    iBgBottomSide_ = edgeImage("reader_bottom_bg");
    iBgLeftSide_ = edgeImage("reader_left_bg");
    addSubview(iBgRightSide_);
    addSubview(iBgBottomSide_);
    addSubview(iBgLeftSide_);

    buildSlider();

    btnBookMarkFlag_ = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    btnBookMarkFlag_->setImage(bundleImage("btn_bookmarked.png"), ui::ControlStateNormal);
    // Shown once the reader finds the page bookmarked.
    btnBookMarkFlag_->setAlpha(0);
    // A touch on the flag asks the delegate to remove the bookmark.
    std::weak_ptr<ZTBookReadVDelegate> weak = delegate_;
    btnBookMarkFlag_->addAction(
        [weak](ui::Control&) {
            if (auto d = weak.lock()) d->deleteBookMarkCommand();
        },
        ui::TouchUpInside);
    addSubview(btnBookMarkFlag_);

    // Added last, the brightness cover lies over everything added before it; it takes no touches,
    // so the controls beneath it still work, and it starts clear.
    lightView_ = std::make_shared<ui::View>(ui::Rect{0, 0, 1024, 1024});
    lightView_->setBackgroundColor(ui::Color::clear());
    lightView_->setUserInteractionEnabled(false);
    addSubview(lightView_);

    // The view starts with the bars and the status bar hidden.
    hideToolBar(false);
}

void ZTBookReadV::buildSlider() {
    progressSlider_ = std::make_shared<ui::Slider>();
    std::weak_ptr<ZTBookReadVDelegate> weak = delegate_;
    // The delegate hears every value change while dragging, then once more on release, inside or
    // outside the slider.
    progressSlider_->addAction(
        [weak](ui::Control& c) {
            if (auto d = weak.lock()) d->onSliderChange(static_cast<ui::Slider&>(c));
        },
        ui::ValueChanged);
    progressSlider_->addAction(
        [weak](ui::Control& c) {
            if (auto d = weak.lock()) d->onSliderRelease(static_cast<ui::Slider&>(c));
        },
        ui::TouchUpInside | ui::TouchUpOutside);
    auto minimum = bundleImage("progress_slide_min.png");
    if (minimum) minimum = minimum->stretchable(5, 0);
    auto maximum = bundleImage("progress_slide_max.png");
    auto thumb = bundleImage("progress_slide_thumb.png");
    // Both states get the same images, so the slider keeps its look while pressed.
    for (unsigned state : {ui::ControlStateNormal, ui::ControlStateHighlighted}) {
        progressSlider_->setMinimumTrackImage(minimum, state);
        progressSlider_->setMaximumTrackImage(maximum, state);
        progressSlider_->setThumbImage(thumb, state);
    }
    addSubview(progressSlider_);
}

void ZTBookReadV::layoutToolBars(ui::Float w, ui::Float h) {
    // On a 1024 by 768 view, which is landscape, the slider gets {45, 698, 934, 30}, the right
    // edge image an empty frame, and the bottom image runs 15 past the right side.
    const bool landscape = h < w;
    iBgLeftSide_->setFrame({-53, 0, 106, h});
    progressSlider_->setFrame({45, h - 70, w - 90, 30});
    iBgBottomSide_->setFrame({0, h - 11, landscape ? w + 15 : w, 11});
    iBgRightSide_->setFrame(landscape ? ui::Rect{} : ui::Rect{w - 11, 0, 11, h});
    navBar_->setFrame({0, landscape ? 44.0 : 53.0, w, 40});
    if (landscape) {
        iBtnBack_->setFrame({46, 2, 50, 36});
        iBtnChapter_->setFrame({121, 2, 36, 36});
        iBtnAdjustFont_->setFrame({821, 2, 36, 36});
        iBtnAdjustLight_->setFrame({881, 2, 36, 36});
        iBtnAddMark_->setFrame({942, 2, 36, 36});
        btnBookMarkFlag_->setFrame({942, 0, 44, 150});
    } else {
        iBtnBack_->setFrame({75, 2, 50, 36});
        iBtnChapter_->setFrame({150, 2, 36, 36});
        iBtnAdjustFont_->setFrame({537, 2, 36, 36});
        iBtnAdjustLight_->setFrame({597, 2, 36, 36});
        iBtnAddMark_->setFrame({657, 2, 36, 36});
        // In portrait the flag starts 53 above the view's top, so its tall image hangs down from
        // beyond the top edge.
        btnBookMarkFlag_->setFrame({657, -53, 44, 250});
    }
}

// Visits the left and right titles of both sheets, so the hidden sheet matches the shown one when
// a turn reveals it.
void ZTBookReadV::forEachTitleLabel(const std::function<void(ui::Label&)>& fn) {
    for (const auto& sheet : {textView_, tmpTextView_}) {
        fn(*sheet->lblTitle());
        fn(*sheet->lblTitleRight());
    }
}

// show true brings in the bars and status bar and fades out the titles; false does the reverse.
// isToolBarHidden_ takes show as it is.
void ZTBookReadV::hideToolBar(bool show) {
    ui::Screen::main().setStatusBarHidden(!show, ui::StatusBarAnimation::Slide);
    isToolBarHidden_ = show;
    ui::Animator::animate(kToolBarFadeDuration, [&] {
        navBar_->setAlpha(show ? 1 : 0);
        progressSlider_->setAlpha(show ? 1 : 0);
        forEachTitleLabel([show](ui::Label& label) { label.setAlpha(show ? 0 : 1); });
    });
}
