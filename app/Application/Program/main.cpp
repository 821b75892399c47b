// ztreader: the application in a desktop window.
//
// The data folder is ZT_HOME (else $XDG_DATA_HOME/ztreader, else
// ~/.local/share/ztreader); one copy of the program at a time may use it.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/Application/ZTAppDelegate.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessLock.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/FontSystem.h"
#include "platform/host/Application.h"
#include "platform/host/SdlHost.h"

namespace {

// The build's bundle, unless ZT_BUNDLE_DIR or a "bundle" folder beside the
// program names another.
void locateBundle() {
    if (const char* dir = std::getenv("ZT_BUNDLE_DIR"); dir && *dir) return;
    std::error_code ignored;
    if (std::filesystem::is_directory(foundation::Sandbox::bundleResources(), ignored)) return;
    foundation::Sandbox::setBundleResources(ZT_BUILD_BUNDLE_DIR);
}

}  // namespace

int main() {
    locateBundle();
    const std::string home = foundation::Sandbox::home();
    foundation::ProcessLock lock(home + "/.ztreader.lock");
    if (!lock.isHeld()) {
        foundation::logError(
            "ztreader: another copy of the program is already using the data folder %s; "
            "close it first (or set ZT_HOME to another folder)",
            home.c_str());
        return 1;
    }

    // Fonts take a while to set up; the window and the shelf are built
    // meanwhile.
    graphics::FontSystem::prepareInBackground();

    // What writes interrupted by a crash left beside their targets.
    foundation::files::removeStrayTemporaryFilesFromDataFolders();

    auto& app = host::Application::shared();
    auto delegate = std::make_shared<ZTAppDelegate>();
    app.setDelegate(delegate);
    app.launch();

    host::SdlHost sdl(delegate->window(), "岚舟读书");
    if (!sdl.open()) {
        app.terminate();
        return 1;
    }
    return sdl.run();
}
