/*
 * Every search uses one recursive walk. The walk lists a folder, hands each entry's path, relative
 * to the starting folder, to a visitor, and descends into real subfolders. The public functions
 * differ only in the visitor they pass and the starting folder, which is either Documents or the
 * bundle resources from the sandbox. A visitor returning false stops the whole walk; this is how
 * the name search ends at its first hit.
 */
#include "app/Supports/NSFileManagerUtilities.h"

#include <cctype>
#include <filesystem>
#include <functional>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"

namespace NSFileManagerUtilities {

namespace {

namespace fs = std::filesystem;

// Visits every item below the folder (depth first, in name order) with its
// path relative to the folder; stops when the visitor returns false.
bool walk(const std::string& folder, const std::string& relative,
          const std::function<bool(const std::string&, bool isFolder)>& visit) {
    std::string here = relative.empty() ? folder : folder + "/" + relative;
    auto names = foundation::files::contentsOfDirectory(here);
    // A folder that cannot be listed contributes nothing, and the walk carries on with its
    // siblings.
    if (!names) return true;
    for (const auto& name : *names) {
        std::string path = relative.empty() ? name : relative + "/" + name;
        std::error_code ec;
        // symlink_status looks at the link itself, so a link to a folder is visited as a
        // non-folder and never entered. On error, ec is set and the entry reads as not a folder.
        bool isFolder = fs::is_directory(fs::symlink_status(folder + "/" + path, ec));
        if (!visit(path, isFolder)) return false;
        // A false from a nested walk is passed up, so a single stop ends every level at once.
        if (isFolder && !walk(folder, path, visit)) return false;
    }
    return true;
}

std::string lowered(std::string_view text) {
    std::string lower(text);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

std::optional<std::string> pathForItemNamed(std::string_view name, const std::string& folder) {
    std::optional<std::string> found;
    walk(folder, "", [&](const std::string& path, bool) {
        // Only the last component is compared: "x/y/a.txt" matches "a.txt", and the first match in
        // walk order wins.
        if (fs::path(path).filename() != name) return true;
        found = folder + "/" + path;
        return false;
    });
    return found;
}

std::optional<std::string> pathForDocumentNamed(std::string_view name) {
    return pathForItemNamed(name, foundation::Sandbox::documents());
}

std::optional<std::string> pathForBundleDocumentNamed(std::string_view name) {
    return pathForItemNamed(name, foundation::Sandbox::bundleResources());
}

std::vector<std::string> filesInFolder(const std::string& folder) {
    std::vector<std::string> files;
    walk(folder, "", [&](const std::string& path, bool isFolder) {
        // Links to folders are never entered, so here they are listed as files.
        if (!isFolder) files.push_back(path);
        return true;
    });
    return files;
}

std::vector<std::string> pathsForItemsMatchingExtension(std::string_view extension,
                                                        const std::string& folder) {
    std::string wanted = lowered(extension);
    std::vector<std::string> paths;
    walk(folder, "", [&](const std::string& path, bool) {
        // extension() keeps the dot, so "b/Pic.JPG" gives ".JPG". The dot is dropped and both
        // sides are lowered, so "jpg" matches. Names without an extension never match, and a
        // folder with a dotted name can match.
        std::string ext = fs::path(path).extension().string();
        if (!ext.empty() && lowered(std::string_view(ext).substr(1)) == wanted) {
            paths.push_back(folder + "/" + path);
        }
        return true;
    });
    return paths;
}

std::vector<std::string> pathsForDocumentsMatchingExtension(std::string_view extension) {
    return pathsForItemsMatchingExtension(extension, foundation::Sandbox::documents());
}

std::vector<std::string> pathsForBundleDocumentsMatchingExtension(std::string_view extension) {
    return pathsForItemsMatchingExtension(extension, foundation::Sandbox::bundleResources());
}

}  // namespace NSFileManagerUtilities
