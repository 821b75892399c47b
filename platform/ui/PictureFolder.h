#pragma once
// The user's pictures as a picture chooser shows them: where the pictures
// folder is, and a folder's subfolders and image files (PNG, JPEG, GIF) in
// the order a chooser lists them.
//
//   for (const auto& entry : ui::PictureFolder::list(ui::PictureFolder::userPicturesFolder()))
//       ...

#include <string>
#include <vector>

namespace ui {

class PictureFolder {
  public:
    struct Entry {
        std::string name;
        std::string path;
        bool isFolder = false;
    };

    // XDG_PICTURES_DIR from the environment or from ~/.config/user-dirs.dirs,
    // else ~/Pictures, else the home folder; the first that is a folder.
    static std::string userPicturesFolder();
    // Subfolders first, then image files, each by name; hidden entries and
    // other files left out. Empty when the folder cannot be read.
    static std::vector<Entry> list(const std::string& folder);
    static bool isPictureFileName(const std::string& name);
};

}  // namespace ui
