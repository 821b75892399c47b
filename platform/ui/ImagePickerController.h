#pragma once
// Picks a picture. There is no photo library or camera here: the picture
// is an image file. "选择图片" opens the chooser of the user's pictures
// folder (PictureBrowserView) inside the picker, unless the host installs a
// chooser of its own (setFileChooser, for example a desktop file dialog); a
// test may name the file with pickFile. The camera is never available.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/ViewController.h"

namespace ui {

class ImagePickerController;
class PictureBrowserView;

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

class ImagePickerDelegate {
  public:
    virtual ~ImagePickerDelegate() = default;
    virtual void imagePickerDidFinishPickingImage(ImagePickerController& picker,
                                                  graphics::ImagePtr image) {}
    virtual void imagePickerDidCancel(ImagePickerController& picker) {}
};

class ImagePickerController : public ViewController {
  public:
    using FileChooser = std::function<std::optional<std::string>()>;

    ImagePickerController();

    static bool isSourceTypeAvailable(ImagePickerSourceType type);
    // Set by a host that has a chooser of its own; an empty one brings back
    // the built-in chooser.
    static void setFileChooser(FileChooser chooser);

    ImagePickerSourceType sourceType() const { return source_; }
    void setSourceType(ImagePickerSourceType type) { source_ = type; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool on) { allowsEditing_ = on; }
    void setDelegate(std::weak_ptr<ImagePickerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Asks the host's chooser for a file, then pickFile; without one, shows
    // the built-in chooser over the picker's view.
    void choose();
    // The built-in chooser while it is shown.
    const std::shared_ptr<PictureBrowserView>& browser() const { return browser_; }
    // Decodes the file and hands the picture to the delegate; false (and
    // nothing told) when it is not a readable image.
    bool pickFile(const std::string& path);
    void cancel();

    void loadView() override;

  private:
    void showBrowser();

    ImagePickerSourceType source_ = ImagePickerSourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::weak_ptr<ImagePickerDelegate> delegate_;
    std::shared_ptr<PictureBrowserView> browser_;
};

}  // namespace ui
