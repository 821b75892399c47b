#include "platform/graphics/ImageLibrary.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"

namespace graphics {
namespace {

// Keyed by full path, so pointing the sandbox at another bundle never hands
// out an image of the old one.
struct Library {
    std::mutex mutex;
    std::unordered_map<std::string, ImagePtr> cache;
    std::atomic<std::uint64_t> lookups{0};
};

Library& library() {
    static Library* lib = new Library;  // never destroyed: images may outlive main
    return *lib;
}

}  // namespace

std::string ImageLibrary::bundleFolder() {
    return foundation::Sandbox::bundleResources();
}

std::string ImageLibrary::fileNameFor(const std::string& name) {
    if (name.empty()) return name;
    return std::filesystem::path(name).has_extension() ? name : name + ".png";
}

ImagePtr ImageLibrary::imageNamed(const std::string& name) {
    Library& lib = library();
    lib.lookups.fetch_add(1, std::memory_order_relaxed);
    std::string file = fileNameFor(name);
    if (file.empty()) return nullptr;
    auto path = foundation::files::confinedPath(bundleFolder(), file);
    if (!path) return nullptr;
    {
        std::lock_guard lock(lib.mutex);
        auto it = lib.cache.find(*path);
        if (it != lib.cache.end()) return it->second;
    }
    if (!foundation::files::fileExists(*path)) return nullptr;
    ImagePtr image = Image::fromFile(*path);
    if (!image) return nullptr;
    std::lock_guard lock(lib.mutex);
    // Another thread may have loaded it meanwhile: keep one object per name.
    auto [it, inserted] = lib.cache.emplace(*path, image);
    return it->second;
}

void ImageLibrary::clearCache() {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    lib.cache.clear();
}

std::uint64_t ImageLibrary::lookupCount() {
    return library().lookups.load(std::memory_order_relaxed);
}

}  // namespace graphics
