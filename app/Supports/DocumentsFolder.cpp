/*
 * Gives the sandbox's Documents path and renames unreadable stored files to the first free name
 * beside them, logging the outcome either way.
 */
#include "app/Supports/DocumentsFolder.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

std::string documentsFolderPath() {
    return foundation::Sandbox::documents();
}

bool keepUnreadableAside(const std::string& path, const char* what) {
    std::string aside = path + ".unreadable";
    // If "a.json.unreadable" is taken, "a.json.unreadable-2" is tried next, then "-3", until a
    // name is free.
    for (int n = 2; foundation::files::fileExists(aside); ++n) {
        aside = path + ".unreadable-" + std::to_string(n);
    }
    // A failed move is logged and reported as false, and the caller decides what comes next.
    if (!foundation::files::moveItem(path, aside)) {
        foundation::logError("unreadable %s %s cannot be moved aside", what, path.c_str());
        return false;
    }
    foundation::logError("unreadable %s kept as %s", what, aside.c_str());
    return true;
}
