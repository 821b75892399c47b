// Cairo closes an idle font file once more than ten are open; faces the text
// engine uses must never be closed under another thread.

#include <cairo-ft.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "platform/graphics/FontFaceKeeping.h"
#include "platform/graphics/FontSystem.h"

namespace {

int closedFaces = 0;
void countClosed(void*) { ++closedFaces; }

// Every installed face the configuration lists under these families, in
// every weight and slant: far more than ten files.
std::vector<graphics::FontDescriptionPtr> manyFaces() {
    std::vector<graphics::FontDescriptionPtr> faces;
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono",
                               "Noto Sans CJK SC", "Noto Serif CJK SC"}) {
        for (bool bold : {false, true})
            for (bool italic : {false, true})
                faces.push_back(graphics::FontSystem::description(family, 20, bold, italic));
    }
    return faces;
}

FT_Face lockedFace(PangoContext* context, const PangoFontDescription* description,
                   cairo_scaled_font_t** scaled) {
    PangoFont* font = pango_context_load_font(context, description);
    *scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    cairo_scaled_font_reference(*scaled);
    g_object_unref(font);
    return cairo_ft_scaled_font_lock_face(*scaled);
}

}  // namespace

TEST(FontFaceKeeping, NoFaceIsClosedWhenMoreThanTenFilesAreInUse) {
    graphics::FontSystem::fontConfig();
    ASSERT_TRUE(graphics::keepsFontFacesOpen());
    graphics::FontSystem::ContextLease lease;
    std::vector<FT_Face> seen;
    for (const auto& description : manyFaces()) {
        cairo_scaled_font_t* scaled = nullptr;
        FT_Face face = lockedFace(lease.context(), description.get(), &scaled);
        ASSERT_NE(face, nullptr);
        if (!face->generic.finalizer) {
            face->generic.data = nullptr;
            face->generic.finalizer = countClosed;
            seen.push_back(face);
        }
        cairo_ft_scaled_font_unlock_face(scaled);
        cairo_scaled_font_destroy(scaled);
    }
    EXPECT_GT(seen.size(), 10u) << "the test needs more than ten font files";
    // Opening each again finds it open: none was closed to make room.
    for (const auto& description : manyFaces()) {
        cairo_scaled_font_t* scaled = nullptr;
        FT_Face face = lockedFace(lease.context(), description.get(), &scaled);
        EXPECT_NE(face->generic.finalizer, nullptr);
        cairo_ft_scaled_font_unlock_face(scaled);
        cairo_scaled_font_destroy(scaled);
    }
    EXPECT_EQ(closedFaces, 0);
}
