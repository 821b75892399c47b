/*
 * Shows a white view with a hint, a pick button and a cancel button. Picking goes through the
 * host's chooser function when one is set, otherwise through a picture browser added over the
 * picker's view. Either way ends in pickFile, which decodes the file and tells the delegate, or in
 * cancel. The chooser is one static shared by every picker.
 */
#include "platform/ui/ImagePickerController.h"

#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureBrowserView.h"
#include "platform/ui/PictureFolder.h"

namespace ui {

namespace {

// Room for the chooser's list of folders and pictures.
constexpr Float kWidth = 420;
constexpr Float kHeight = 520;

// A function-local static is built on first use, whatever the order of static initialisation.
ImagePickerController::FileChooser& chooser() {
    static ImagePickerController::FileChooser fn;
    return fn;
}
}  // namespace

ImagePickerController::ImagePickerController() {
    setContentSizeForViewInPopover({kWidth, kHeight});
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
    // Every source but the camera counts as available.
    return type != ImagePickerSourceType::Camera;
}

void ImagePickerController::setFileChooser(FileChooser fn) {
    chooser() = std::move(fn);
}

void ImagePickerController::loadView() {
    auto view = std::make_shared<View>(Rect(0, 0, kWidth, kHeight));
    view->setBackgroundColor(Color::white());
    auto hint = std::make_shared<Label>(Rect(20, 20, kWidth - 40, 44));
    hint->setText("从图片文件夹中选择一张 PNG、JPEG 或 GIF 图片");
    hint->setNumberOfLines(2);
    hint->setTextAlignment(TextAlignment::Center);
    hint->setTextColor(Color::gray());
    view->addSubview(hint);
    auto pick = Button::buttonWithType(ButtonType::RoundedRect);
    pick->setFrame({50, 80, kWidth - 100, 44});
    pick->setTitle("选择图片", ControlStateNormal);
    pick->addAction([this](Control&) { choose(); }, TouchUpInside);
    view->addSubview(pick);
    auto cancelButton = Button::buttonWithType(ButtonType::RoundedRect);
    cancelButton->setFrame({50, 140, kWidth - 100, 44});
    cancelButton->setTitle("取消", ControlStateNormal);
    cancelButton->addAction([this](Control&) { cancel(); }, TouchUpInside);
    view->addSubview(cancelButton);
    setView(view);
}

void ImagePickerController::choose() {
    if (chooser()) {
        // An empty answer from the host's chooser ends the pick silently: the delegate is not
        // told, not even of a cancel.
        if (auto path = chooser()()) pickFile(*path);
        return;
    }
    showBrowser();
}

void ImagePickerController::showBrowser() {
    // Once the browser is shown, further calls return at once.
    if (browser_) return;
    auto shown = view();
    browser_ = PictureBrowserView::create(shown->bounds(), PictureFolder::userPicturesFolder());
    browser_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Weak captures keep the browser's callbacks from holding the picker alive; shared_from_this
    // needs the picker to be owned by a shared_ptr.
    std::weak_ptr<ImagePickerController> weak =
        std::static_pointer_cast<ImagePickerController>(shared_from_this());
    // A file that turns out unreadable leaves the chooser open for another.
    browser_->setOnPick([weak](const std::string& path) {
        if (auto picker = weak.lock()) picker->pickFile(path);
    });
    browser_->setOnCancel([weak] {
        if (auto picker = weak.lock()) picker->cancel();
    });
    shown->addSubview(browser_);
}

bool ImagePickerController::pickFile(const std::string& path) {
    auto image = graphics::Image::fromFile(path);
    if (!image) {
        foundation::logWarning("ui: the chosen file is not a readable image");
        return false;
    }
    // Holds the picker while the delegate runs, in case the delegate drops the last other
    // reference to it.
    auto keep = shared_from_this();
    if (auto d = delegate_.lock()) d->imagePickerDidFinishPickingImage(*this, image);
    return true;
}

void ImagePickerController::cancel() {
    // Holds the picker while the delegate runs, as pickFile does.
    auto keep = shared_from_this();
    if (auto d = delegate_.lock()) d->imagePickerDidCancel(*this);
}

}  // namespace ui
