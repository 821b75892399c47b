#include "platform/graphics/FontFaceKeeping.h"

#include <cairo-ft.h>
#include <dlfcn.h>

#include <mutex>
#include <set>

#include "platform/foundation/Log.h"

namespace graphics {
namespace {

using CreateForPattern = cairo_font_face_t* (*)(FcPattern*);

CreateForPattern cairoCreateForPattern() {
    static const auto real = reinterpret_cast<CreateForPattern>(
        dlsym(RTLD_NEXT, "cairo_ft_font_face_create_for_pattern"));
    return real;
}

bool cairoReleaseTested() {
    static const bool tested = [] {
        const int version = cairo_version();
        const bool known =
            version >= kFontFaceKeepingCairoFrom && version < kFontFaceKeepingCairoBelow;
        if (!known) {
            foundation::logWarning(
                "cairo %s is newer or older than font face keeping was tested with: cairo "
                "closes idle font files as it sees fit",
                cairo_version_string());
        }
        return known;
    }();
    return tested;
}

std::mutex keptMutex;

std::set<FT_Face>& keptFaces() {
    static auto* faces = new std::set<FT_Face>;  // for the life of the process
    return *faces;
}

// Locks the face's font file once and never unlocks it. The scaled font that
// holds the lock stays alive with it.
void keepOpen(cairo_font_face_t* face) {
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, 16, 16);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_font_options_destroy(options);
    FT_Face ft = cairo_ft_scaled_font_lock_face(scaled);
    if (!ft) {
        cairo_scaled_font_destroy(scaled);
        return;
    }
    std::lock_guard lock(keptMutex);
    if (!keptFaces().insert(ft).second) {
        // Another face of the same file holds it already.
        cairo_ft_scaled_font_unlock_face(scaled);
        cairo_scaled_font_destroy(scaled);
    }
}

}  // namespace

bool keepsFontFacesOpen() {
    return cairoCreateForPattern() != nullptr && cairoReleaseTested() &&
           dlsym(RTLD_DEFAULT, "cairo_ft_font_face_create_for_pattern") ==
               reinterpret_cast<void*>(&cairo_ft_font_face_create_for_pattern);
}

std::size_t keptFontFaces() {
    std::lock_guard lock(keptMutex);
    return keptFaces().size();
}

}  // namespace graphics

// Pango makes the cairo face of each of its fonts here. This definition, in
// the program itself, comes before cairo's: it makes the face with cairo's
// and keeps its file open before any thread can use it.
extern "C" __attribute__((visibility("default"))) cairo_font_face_t*
cairo_ft_font_face_create_for_pattern(FcPattern* pattern) {
    const auto create = graphics::cairoCreateForPattern();
    if (!create) return nullptr;
    cairo_font_face_t* face = create(pattern);
    if (face && cairo_font_face_status(face) == CAIRO_STATUS_SUCCESS &&
        graphics::cairoReleaseTested())
        graphics::keepOpen(face);
    return face;
}
