#pragma once
// Images of the application bundle by name, with the platform's named-image
// cache: a name without an extension means a PNG ("tabbar" is "tabbar.png"),
// a name with one is taken as given ("postBackground.jpg"). Loaded images are
// kept until the cache is cleared (a memory warning); a missing file is not
// remembered, so a later lookup tries the disk again. Safe from any thread.

#include <cstdint>
#include <string>

#include "platform/graphics/Image.h"

namespace graphics {

class ImageLibrary {
  public:
    // The bundle's resource folder (foundation::Sandbox::bundleResources()).
    static std::string bundleFolder();

    // The image, or nothing when the name is empty, leaves the bundle folder,
    // or names no readable image.
    static ImagePtr imageNamed(const std::string& name);
    // The file name a bundle name resolves to ("tabbar" → "tabbar.png").
    static std::string fileNameFor(const std::string& name);

    static void clearCache();
    // How many times imageNamed has been asked, so callers that must load on
    // every call (or only once) can be checked.
    static std::uint64_t lookupCount();
};

}  // namespace graphics
