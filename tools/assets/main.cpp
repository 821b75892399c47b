// Draws every bundle image into the folder given as the only argument. Run
// at build time; fails when an image of the list has no drawing, when a
// drawing is not larger than its stretch caps, or when a file cannot be
// written.

#include <cstdio>
#include <string>

#include "tools/assets/Artwork.h"
#include "tools/assets/BundleImageList.h"

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool drawOne(const assets::BundleImage& entry, const assets::Artwork& art, const std::string& dir) {
    graphics::Size s = art.size;
    if (s.width < 2 * entry.leftCap + 1 || s.height < 2 * entry.topCap + 1) {
        std::fprintf(stderr, "zt_assets: %s is not larger than its caps\n", entry.file);
        return false;
    }
    graphics::Painter painter(s, 1);
    art.draw(painter, s);
    graphics::ImagePtr image = painter.makeImage();
    std::string path = dir + "/" + entry.file;
    bool ok =
        image && (endsWith(path, ".jpg") ? image->writeJpeg(path, 0.9) : image->writePng(path));
    if (!ok) std::fprintf(stderr, "zt_assets: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zt_assets OUTPUT_FOLDER\n");
        return 2;
    }
    assets::Registry registry;
    assets::addCatalogueImages(registry);
    assets::addStoreImages(registry);
    assets::addReaderImages(registry);
    assets::addShelfImages(registry);
    int failures = 0;
    for (const auto& entry : assets::kBundleImages) {
        auto it = registry.find(entry.file);
        if (it == registry.end()) {
            std::fprintf(stderr, "zt_assets: no drawing for %s\n", entry.file);
            ++failures;
            continue;
        }
        if (!drawOne(entry, it->second, argv[1])) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
