#include "platform/ui/ImagePickerController.h"

#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"

namespace ui {

namespace {
ImagePickerController::FileChooser& chooser() {
    static ImagePickerController::FileChooser fn;
    return fn;
}
}  // namespace

ImagePickerController::ImagePickerController() {
    setContentSizeForViewInPopover({320, 160});
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
    return type != ImagePickerSourceType::Camera;
}

void ImagePickerController::setFileChooser(FileChooser fn) {
    chooser() = std::move(fn);
}

void ImagePickerController::loadView() {
    auto view = std::make_shared<View>(Rect(0, 0, 320, 160));
    view->setBackgroundColor(Color::white());
    auto pick = Button::buttonWithType(ButtonType::RoundedRect);
    pick->setFrame({20, 30, 280, 44});
    pick->setTitle("选择图片", ControlStateNormal);
    pick->addAction([this](Control&) { choose(); }, TouchUpInside);
    view->addSubview(pick);
    auto cancelButton = Button::buttonWithType(ButtonType::RoundedRect);
    cancelButton->setFrame({20, 90, 280, 44});
    cancelButton->setTitle("取消", ControlStateNormal);
    cancelButton->addAction([this](Control&) { cancel(); }, TouchUpInside);
    view->addSubview(cancelButton);
    setView(view);
}

void ImagePickerController::choose() {
    std::optional<std::string> path = chooser() ? chooser()() : std::nullopt;
    if (path) pickFile(*path);
}

bool ImagePickerController::pickFile(const std::string& path) {
    auto image = graphics::Image::fromFile(path);
    if (!image) {
        foundation::logWarning("ui: the chosen file is not a readable image");
        return false;
    }
    auto keep = shared_from_this();
    if (auto d = delegate_.lock()) d->imagePickerDidFinishPickingImage(*this, image);
    return true;
}

void ImagePickerController::cancel() {
    auto keep = shared_from_this();
    if (auto d = delegate_.lock()) d->imagePickerDidCancel(*this);
}

}  // namespace ui
