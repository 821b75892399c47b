#pragma once
// Where the application keeps its files. The home folder stands in for the
// tablet's per-application container; tests point it at temporary folders so
// no test ever touches the user's real data.

#include <string>

namespace foundation {

class Sandbox {
  public:
    // The home folder: ZT_HOME, else $XDG_DATA_HOME/ztreader, else
    // ~/.local/share/ztreader, unless set explicitly.
    static std::string home();
    // An empty path goes back to the default.
    static void setHome(const std::string& path);

    static std::string documents();    // home + "/Documents"
    static std::string caches();       // home + "/Library/Caches"
    static std::string preferences();  // home + "/Library/Preferences"

    // The bundle's resource folder: ZT_BUNDLE_DIR, else "bundle" beside the
    // executable, unless set explicitly. An empty path goes back to the default.
    static std::string bundleResources();
    static void setBundleResources(const std::string& path);
};

}  // namespace foundation
