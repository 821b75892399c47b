/*
 * Locates the user's pictures folder and lists a folder's contents for the chooser.
 * userPicturesFolder collects candidates in a fixed order and returns the first that exists as a
 * folder, else home. list reads the names once and skips hidden ones. It then sorts subfolders and
 * picture files separately and joins them, folders first.
 */
#include "platform/ui/PictureFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "platform/foundation/Files.h"

namespace ui {

namespace files = foundation::files;

namespace {

std::string userHome() {
    // An empty HOME counts as unset. With neither HOME nor a password entry, home is "/".
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

// The value of XDG_PICTURES_DIR in user-dirs.dirs: a shell assignment whose
// quoted value may start with $HOME.
std::optional<std::string> picturesDirFromUserDirs(const std::string& home) {
    auto text = files::readTextFile(home + "/.config/user-dirs.dirs");
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(lines, line)) {
        const auto start = line.find_first_not_of(" \t");
        // Leading spaces and tabs are skipped. Any other line, a commented one included, fails to
        // match the key and is passed over.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // Quotes are stripped only when they close both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Only a leading $HOME is expanded: "$HOME/Pics" with home /home/u becomes /home/u/Pics.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // An empty or relative value is skipped, and later lines are still tried.
        if (!value.empty() && value.front() == '/') return value;
    }
    return std::nullopt;
}

std::string lowered(std::string text) {
    // Each char goes through unsigned char so that tolower gets a valid value for bytes above 127.
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string PictureFolder::userPicturesFolder() {
    const std::string home = userHome();
    std::vector<std::string> candidates;
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env) candidates.push_back(env);
    if (auto configured = picturesDirFromUserDirs(home)) candidates.push_back(*configured);
    candidates.push_back(home + "/Pictures");
    for (const auto& candidate : candidates)
        if (files::isDirectory(candidate)) return candidate;
    return home;
}

bool PictureFolder::isPictureFileName(const std::string& name) {
    // The extension is the part after the last dot. For example, "a.tar.PNG" gives png and
    // matches, while "README" has no dot and fails.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = lowered(name.substr(dot + 1));
    return extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "gif";
}

std::vector<PictureFolder::Entry> PictureFolder::list(const std::string& folder) {
    std::vector<Entry> folders, pictures;
    for (const auto& name :
         files::contentsOfDirectory(folder).value_or(std::vector<std::string>{})) {
        if (name.empty() || name.front() == '.') continue;
        // Listing "/" avoids a doubled slash in each path.
        const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
        if (files::isDirectory(path))
            folders.push_back({name, path, true});
        else if (isPictureFileName(name))
            pictures.push_back({name, path, false});
    }
    // Plain string comparison, so upper-case ASCII names sort before lower-case ones.
    auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    std::ranges::sort(folders, byName);
    std::ranges::sort(pictures, byName);
    folders.insert(folders.end(), pictures.begin(), pictures.end());
    return folders;
}

}  // namespace ui
