// The reader screen's panels: the contents panel that the page slides
// aside for, and the font and brightness panels under their tool buttons.

#include "app/Books/ZTBOOKM.h"
#include "app/Reader/ZTBookReadC.h"
#include "app/Reader/ZTBookReadV.h"
#include "app/Reader/ZTBookSummary.h"
#include "app/Reader/ZTFontSettingView.h"
#include "app/Reader/ZTLightSettingView.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

void ZTBookReadC::hideToolBar(bool show) {
    // The flag is passed to the read view unchanged.
    if (readView_) readView_->hideToolBar(show);
}

void ZTBookReadC::onBgChange() {
    [[maybe_unused]] const std::int32_t theme = ZTBOOKM::shared().themeValue();
    // The background is always the tiled pattern image, whatever the theme value is.
    if (readView_)
        readView_->setBgColor(
            ui::Fill::patternImage(graphics::ImageLibrary::imageNamed("reader_bg_rect.png")));
}

void ZTBookReadC::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                            double duration) {
    // The base class goes first. Then the panels close, the background is set again, and the
    // reader's own overload runs with the converted orientation.
    ViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
    // The font and brightness panels were placed from the tool buttons' frames, so they are closed
    // before the rotation.
    closeSubView();
    onBgChange();
    willAnimateRotationToInterfaceOrientation(static_cast<ZTReaderOrientation>(orientation),
                                              duration);
}

// --- The contents panel ---

void ZTBookReadC::openChapterList() {
    // Toggles between showing and hiding.
    if (isShowedChapterList_) {
        hideChapterList();
    } else {
        showChapterList();
    }
}

ui::Rect ZTBookReadC::applicationViewFrame() const {
    // The screen's application frame, moved into the read view's coordinates. With no read view,
    // it stays in screen coordinates.
    const ui::Rect frame = ui::Screen::main().applicationFrame();
    if (!readView_) return frame;
    const ui::Point origin = readView_->convertPointFromWindow(frame.origin);
    return {origin, frame.size};
}

ui::ViewPtr ZTBookReadC::viewFrameForChapter() {
    // A new summary is made each time and kept in summary_ until hideChapterList drops it.
    summary_ = ZTBookSummary::initWithBook(book_, weakSelf());
    auto panel = summary_->view();
    const ui::Rect app = applicationViewFrame();
    // Sits at the left edge, as tall as the application frame. The flexible right margin keeps it
    // there when the view resizes.
    panel->setFrame({0, app.y(), kChapterListWidth, app.height()});
    panel->setAutoresizingMask(ui::FlexibleRightMargin | ui::FlexibleHeight);
    return panel;
}

// The panel counts as shown from the moment it starts sliding in until it
// has slid out, and a show or hide asked for while it slides is dropped: a
// second panel would push the page another panel's width aside and be left
// behind it.
void ZTBookReadC::showChapterList() {
    // The panel goes into the page's superview, so without one there is nothing to show it in.
    if (!readView_ || !readView_->superview()) return;
    if (isShowedChapterList_ || isChapterListSliding_) return;
    isShowedChapterList_ = true;
    isChapterListSliding_ = true;
    auto panel = viewFrameForChapter();
    panel->setTag(kChapterListTag);
    // Inserted below the page, so sliding the page right uncovers it.
    readView_->superview()->insertSubviewBelow(panel, readView_.get());
    ui::Point center = readView_->center();
    // The page's centre moves right by exactly the panel's width.
    center.x += panel->frame().width();
    std::weak_ptr<ZTBookReadC> weak = weakSelf();
    ui::Animator::animate(
        kChapterListDuration, 0, ui::AnimationLayoutSubviews, [&] { readView_->setCenter(center); },
        [weak](bool) {
            // Only the sliding flag is cleared here; the panel stays marked as shown.
            if (auto self = weak.lock()) self->isChapterListSliding_ = false;
        });
}

void ZTBookReadC::hideChapterList() {
    if (!readView_ || !isShowedChapterList_ || isChapterListSliding_) return;
    isChapterListSliding_ = true;
    ui::Rect frame = readView_->frame();
    // The page returns to x = 0, covering the panel again.
    frame.origin.x = 0;
    std::weak_ptr<ZTBookReadC> weak = weakSelf();
    ui::Animator::animate(
        kChapterListDuration, 0, ui::AllowUserInteraction, [&] { readView_->setFrame(frame); },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            // The panel is found by its tag and removed only after the slide has finished.
            if (auto* superview = self->readView_->superview()) {
                if (auto* panel = superview->viewWithTag(kChapterListTag))
                    panel->removeFromSuperview();
            }
            self->isShowedChapterList_ = false;
            self->isChapterListSliding_ = false;
            self->summary_.reset();
        });
}

// --- The font and brightness panels ---

void ZTBookReadC::showSubView(const std::shared_ptr<ui::View>& panel) {
    // Kept so closeSubView can remove it later.
    iSubView_ = panel;
    readView_->addSubview(panel);
}

void ZTBookReadC::openFontSetting() {
    if (!readView_) return;
    // The flag is set before loading and undone if the panel can't be loaded.
    readView_->setIsShowingSubView(true);
    auto panel = ZTFontSettingView::loadFromInterface(this);
    if (!panel) {
        readView_->setIsShowingSubView(false);
        return;
    }
    panel->setDelegate(weakSelf());
    // The panel is positioned from the font button's frame.
    panel->setPosition(readView_->iBtnAdjustFont()->frame());
    showSubView(panel);
}

void ZTBookReadC::openLightSetting() {
    if (!readView_) return;
    readView_->setIsShowingSubView(true);
    auto panel = ZTLightSettingView::loadFromInterface(this);
    if (!panel) {
        readView_->setIsShowingSubView(false);
        return;
    }
    panel->setDelegate(weakSelf());
    // Starts at the stored light value before the thumb image is refreshed.
    panel->setLightValue(ZTBOOKM::shared().lightValue());
    panel->setPosition(readView_->iBtnAdjustLight()->frame());
    panel->changeThumbImage();
    showSubView(panel);
}

void ZTBookReadC::closeSubView() {
    // Clears the view's flag, then removes whichever panel is held.
    if (readView_) readView_->setIsShowingSubView(false);
    if (iSubView_) iSubView_->removeFromSuperview();
    iSubView_.reset();
}

void ZTBookReadC::dismissFontLightSettingView(ui::View& /*panel*/) {
    closeSubView();
}

void ZTBookReadC::settingViewDidChangeLightValue(ui::View& /*panel*/, float value) {
    // The value is saved in the shared settings and applied to the page at once.
    ZTBOOKM::shared().setLightValue(value);
    if (readView_) readView_->setLight(value);
}

void ZTBookReadC::settingViewDidChangeFontValue(ui::View& /*panel*/, float value) {
    // Widens the panel's float and hands it to the double overload.
    settingViewDidChangeFontValue(static_cast<double>(value));
}
