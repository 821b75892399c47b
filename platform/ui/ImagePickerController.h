#pragma once
// Picks a picture. There is no photo library or camera here: the picture
// is an image file that the host chooses (setFileChooser, for example a
// desktop file dialog) or that a test names with pickFile. The camera is
// never available.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/ViewController.h"

namespace ui {

class ImagePickerController;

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
    // Set by the host; without one, choosing finds no file.
    static void setFileChooser(FileChooser chooser);

    ImagePickerSourceType sourceType() const { return source_; }
    void setSourceType(ImagePickerSourceType type) { source_ = type; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool on) { allowsEditing_ = on; }
    void setDelegate(std::weak_ptr<ImagePickerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Asks the host's chooser for a file, then pickFile.
    void choose();
    // Decodes the file and hands the picture to the delegate; false (and
    // nothing told) when it is not a readable image.
    bool pickFile(const std::string& path);
    void cancel();

    void loadView() override;

  private:
    ImagePickerSourceType source_ = ImagePickerSourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::weak_ptr<ImagePickerDelegate> delegate_;
};

}  // namespace ui
