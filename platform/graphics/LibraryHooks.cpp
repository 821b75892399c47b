#include "platform/graphics/LibraryHooks.h"

#include "platform/foundation/Log.h"
#include "platform/graphics/FontMatchSharing.h"

namespace graphics {

const std::vector<LibraryHook>& libraryHooks() {
    static const std::vector<LibraryHook> hooks = {
        {"FcFontSetSort", "fontconfig", sharesFontMatches, fontMatchSharingWanted},
        {"FcFontSetMatch", "fontconfig", sharesFontMatches, fontMatchSharingWanted},
    };
    return hooks;
}

void logLibraryHooks() {
    for (const LibraryHook& hook : libraryHooks()) {
        if (!hook.inEffect())
            foundation::logWarning("%s: the program's %s is not in effect", hook.library,
                                   hook.function);
    }
}

}  // namespace graphics
