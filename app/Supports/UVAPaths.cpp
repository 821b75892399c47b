/*
 * Builds paths under the bundle, Documents and Caches folders. The folder and then the file name
 * are joined onto the base with exactly one slash between parts, and empty parts are skipped.
 */
#include "app/Supports/UVAPaths.h"

#include "app/Supports/UIApplicationUVABase.h"
#include "platform/foundation/Files.h"

namespace {

// Appends like a path-component join: exactly one slash between the parts.
void appendComponent(std::string& path, std::string_view component) {
    // An empty part adds nothing, not even a trailing slash.
    if (component.empty()) return;
    while (!component.empty() && component.front() == '/') component.remove_prefix(1);
    if (path.empty() || path.back() != '/') path += '/';
    path += component;
}

std::string pathIn(std::string base, std::string_view fileName, std::string_view folder) {
    // The folder goes before the file. Example: ("x.png", "img") gives base + "/img/x.png".
    appendComponent(base, folder);
    appendComponent(base, fileName);
    return base;
}

}  // namespace

std::string UVAPathInBundle(std::string_view fileName, std::string_view folder) {
    return pathIn(UIApplicationUVABase::appDir(), fileName, folder);
}

std::string UVAPathInDocuments(std::string_view fileName, std::string_view folder) {
    return pathIn(UIApplicationUVABase::docDir(), fileName, folder);
}

std::string UVAPathInCaches(std::string_view fileName, std::string_view folder) {
    return pathIn(UIApplicationUVABase::cacheDir(), fileName, folder);
}

bool UVAFileExists(std::string_view path) {
    // An empty path is false without touching the file system.
    return !path.empty() && foundation::files::fileExists(std::string(path));
}
