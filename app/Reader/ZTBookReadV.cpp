/*
 * Builds and drives the reader's screen: two stacked page sheets, a waiting indicator, a fading
 * tip box and the tool bars, and routes the reader's display calls to them. Which sheet is on top
 * follows isCurrentView_. Page content and titles go to the top sheet only, while page numbers and
 * backgrounds go to both. resetTextViews clears both sheets and asks the delegate to redraw the
 * current position on the top one, so nothing reappears if the delegate is gone. build adds the
 * sheets first, then the indicator, tip, gestures and bars.
 */
#include "app/Reader/ZTBookReadV.h"

#include <cstdio>

#include "app/Reader/ZTPageNumbers.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Utf16.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"

std::shared_ptr<ZTBookReadV> ZTBookReadV::initWithDelegate(
    std::weak_ptr<ZTBookReadVDelegate> delegate,
    std::weak_ptr<ui::TextContentViewDelegate> txcDelegate, const ui::Rect& frame) {
    // The view is created first and its subviews built afterwards; the constructor alone leaves it
    // without sheets, tip or bars.
    auto view = std::make_shared<ZTBookReadV>(std::move(delegate), frame);
    view->build(txcDelegate);
    return view;
}

ZTBookReadV::ZTBookReadV(std::weak_ptr<ZTBookReadVDelegate> delegate, const ui::Rect& /*frame*/)
    : View(ui::Screen::main().bounds()), delegate_(std::move(delegate)) {}

void ZTBookReadV::build(const std::weak_ptr<ui::TextContentViewDelegate>& txcDelegate) {
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    textView_ = std::make_shared<ZTPageView>();
    tmpTextView_ = std::make_shared<ZTPageView>();
    textView_->setContentDelegate(txcDelegate);
    tmpTextView_->setContentDelegate(txcDelegate);
    addSubview(textView_);
    // The spare sheet goes beneath textView_, which matches isCurrentView_ being true and makes
    // textView_ the top sheet.
    insertSubviewBelow(tmpTextView_, textView_.get());

    waitView_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::WhiteLarge);
    waitView_->setHidesWhenStopped(true);
    // The indicator spins from the start, but input stays enabled until showWaiting is called.
    waitView_->startAnimating();
    waitView_->setCenter(bounds().center());
    insertSubview(waitView_, 100);

    buildTip();
    isCurrentView_ = true;
    isAnimationing_ = false;
    buildGestures();
    initToolBars();
}

void ZTBookReadV::buildTip() {
    tipV_ = std::make_shared<ui::ImageView>(graphics::ImageLibrary::imageNamed("tipBg.png"));
    // The label takes the tip image's bounds and holds two lines. The box starts invisible, and
    // only showTipWithString fades it in.
    tip_ = std::make_shared<ui::Label>(tipV_->bounds());
    tip_->setNumberOfLines(2);
    tip_->setTextAlignment(ui::TextAlignment::Center);
    tip_->setFont(ui::Font::systemFont(18));
    tip_->setTextColor(ui::Color::black());
    tip_->setBackgroundColor(ui::Color::clear());
    tipV_->addSubview(tip_);
    tipV_->setAlpha(0);
    addSubview(tipV_);
}

const std::shared_ptr<ZTPageView>& ZTBookReadV::topPageView() const {
    return isCurrentView_ ? textView_ : tmpTextView_;
}

const std::shared_ptr<ZTPageView>& ZTBookReadV::hiddenPageView() const {
    return isCurrentView_ ? tmpTextView_ : textView_;
}

void ZTBookReadV::setAttributedText(ZTPagePtr left, ZTPagePtr rightPage) {
    topPageView()->setLeftPage(std::move(left));
    topPageView()->setRightPage(std::move(rightPage));
}

void ZTBookReadV::setTitle(const std::string& left, const std::string& right) {
    topPageView()->setTitles(left, right);
}

void ZTBookReadV::setPageNumber(int number, int totalPage) {
    // Both sheets get the same texts; the third argument is true only for a positive total.
    const auto texts = pageNumberTexts(number, totalPage, totalPage > 0);
    for (const auto& sheet : {textView_, tmpTextView_})
        sheet->setPageNumbers(texts.first, texts.second);
}

void ZTBookReadV::setProgressValue(float value) {
    progressSlider_->setValue(value);
}

void ZTBookReadV::resetTextViews() {
    for (const auto& sheet : {textView_, tmpTextView_}) {
        sheet->setLeftPage(nullptr);
        sheet->setRightPage(nullptr);
    }
    // If the delegate is gone, both sheets stay empty.
    if (auto d = delegate()) d->setTXViewCurPage(*topPageView());
}

void ZTBookReadV::showWaiting(bool waiting) {
    if (waiting) {
        waitView_->startAnimating();
    } else {
        waitView_->stopAnimating();
    }
    // Input is disabled while waiting, which blocks taps and keys as well.
    setUserInteractionEnabled(!waiting);
}

void ZTBookReadV::showTipWithString(const std::optional<std::string>& tip) {
    // The text is replaced even when the tip is being hidden, so the box fades out empty.
    tip_->setText(tip.value_or(""));
    if (tip) {
        // A box already fully shown only changes its text and keeps its old font size. Otherwise,
        // texts under 10 UTF-16 units get size 14 and longer ones 12.
        if (tipV_->alpha() == 1) return;
        const double size = foundation::utf16Length(*tip) < 10 ? 14 : 12;
        ui::Animator::animate(kTipFadeDuration, [&] {
            tip_->setFont(ui::Font::systemFont(size));
            tipV_->setAlpha(1);
        });
        return;
    }
    if (tipV_->alpha() == 0) return;
    ui::Animator::animate(kTipFadeDuration, [&] { tipV_->setAlpha(0); });
}

void ZTBookReadV::setProgressSliderEnabled(bool enabled) {
    progressSlider_->setEnabled(enabled);
}

void ZTBookReadV::setBookMarked(bool marked) {
    ui::Animator::animate(kToolBarFadeDuration,
                          [&] { btnBookMarkFlag_->setAlpha(marked ? 1 : 0); });
    // Adding a mark is disabled while the place is marked.
    iBtnAddMark_->setUserInteractionEnabled(!marked);
}

void ZTBookReadV::setLight(float value) {
    // A brightness of 0.5 gives a black cover at alpha 0.3.
    lightView_->setBackgroundColor(ui::Color::black().withAlpha((1 - value) * 0.6));
}

void ZTBookReadV::setBgColor(const ui::Fill& fill) {
    setBackground(fill);
    textView_->setBackground(fill);
    tmpTextView_->setBackground(fill);
}

void ZTBookReadV::setText(const std::string& text) {
    text_ = text;
    showWaiting(true);
}

void ZTBookReadV::readProgress(float value) {
    progressSlider_->setValue(value, true);
}

void ZTBookReadV::setTextColor(const ui::Color& /*color*/) {
    foundation::logInfo("ZTBookReadV: setTextColor");
    foundation::logInfo("ZTBookReadV: the text colour comes from the book's style sheet");
}

ui::Rect ZTBookReadV::textViewFrame() const {
    // The origin is zero: this is the frame's size in the view's own coordinates.
    return {0, 0, frame().width(), frame().height()};
}

void ZTBookReadV::layoutSubviews() {
    const ui::Rect b = bounds();
    waitView_->setCenter(b.center());
    tipV_->setCenter(b.center());
    // The sheets fill the view; the view itself moves aside for the contents
    // panel, so its own origin is not theirs.
    if (!isAnimationing_) {
        // While isAnimationing_ is set, the sheets' frames are left as they are, and only the
        // indicator, tip and bars are laid out.
        textView_->setFrame(b);
        tmpTextView_->setFrame(b);
    }
    layoutToolBars(b.width(), b.height());
}
