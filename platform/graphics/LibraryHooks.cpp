/*
 * Lists the library functions the program hooks and reports their state in the log once per
 * process. libraryHooks builds the table on first use. logLibraryHooks walks it, warns for each
 * hook that is wanted but not in effect, and gathers the unwanted ones into one info line.
 */
#include "platform/graphics/LibraryHooks.h"

#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/graphics/FontMatchSharing.h"

namespace graphics {

const std::vector<LibraryHook>& libraryHooks() {
    static const std::vector<LibraryHook> hooks = {
        {"FcFontSetSort", "fontconfig", sharesFontMatches, fontMatchSharingWanted,
         fontMatchSharingNotWantedBecause},
        {"FcFontSetMatch", "fontconfig", sharesFontMatches, fontMatchSharingWanted,
         fontMatchSharingNotWantedBecause},
    };
    return hooks;
}

// Adjacent unwanted hooks with the same reason share a group: two fontconfig hooks unwanted for
// reason R give "FcFontSetSort and FcFontSetMatch (R)". A different reason closes the group and
// starts another after "; ".
void logLibraryHooks(const std::vector<LibraryHook>& hooks) {
    // Those left to the libraries' own, as "a and b (why)", one why after
    // another.
    std::string notWanted;
    std::string named;
    std::string because;
    const auto endGroup = [&] {
        if (named.empty()) return;
        notWanted += (notWanted.empty() ? "" : "; ") + named + " (" + because + ")";
        named.clear();
    };
    for (const LibraryHook& hook : hooks) {
        if (hook.wanted()) {
            if (!hook.inEffect())
                foundation::logWarning("%s: the program's %s is not in effect", hook.library,
                                       hook.function);
            continue;
        }
        const std::string why = hook.notWantedBecause();
        if (why != because) endGroup();
        named += (named.empty() ? "" : " and ") + std::string(hook.function);
        because = why;
    }
    endGroup();
    if (!notWanted.empty()) foundation::logInfo("using the libraries' own %s", notWanted.c_str());
}

void logLibraryHooks() {
    // call_once logs once even when several threads call this together.
    static std::once_flag logged;
    std::call_once(logged, [] { logLibraryHooks(libraryHooks()); });
}

}  // namespace graphics
