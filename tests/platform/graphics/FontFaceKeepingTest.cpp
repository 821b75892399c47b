// Cairo closes an idle font file once more than ten are open; faces the text
// engine uses must never be closed under another thread.

#include <cairo-ft.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/FontFaceKeeping.h"
#include "platform/graphics/FontSystem.h"

namespace {

std::atomic<int> closedFaces{0};
void countClosed(void*) {
    ++closedFaces;
}

// Every face of the tests' font set under these families, in every weight
// and slant: far more than ten faces (each region's CJK face is a face of
// its own in its collection file, opened on its own).
std::vector<graphics::FontDescriptionPtr> manyFaces() {
    std::vector<graphics::FontDescriptionPtr> faces;
    for (const char* family :
         {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Noto Sans CJK SC",
          "Noto Sans CJK TC", "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Serif CJK SC",
          "Noto Serif CJK TC", "Noto Serif CJK JP", "Noto Serif CJK KR"}) {
        for (bool bold : {false, true})
            for (bool italic : {false, true})
                faces.push_back(graphics::FontSystem::description(family, 20, bold, italic));
    }
    return faces;
}

// The font's face locked, as Pango and cairo lock it to load glyphs; null
// where the font has none.
struct LockedFace {
    cairo_scaled_font_t* scaled = nullptr;
    FT_Face face = nullptr;

    // The font as Pango loads it alone, or as its itemizer finds it in a
    // fontset (`fromFontset`).
    LockedFace(PangoContext* context, const PangoFontDescription* description,
               bool fromFontset = false) {
        PangoFont* font = nullptr;
        if (fromFontset) {
            PangoFontset* fontset = pango_context_load_fontset(
                context, description, pango_context_get_language(context));
            if (fontset) font = pango_fontset_get_font(fontset, 'A');
            if (fontset) g_object_unref(fontset);
        } else {
            font = pango_context_load_font(context, description);
        }
        if (!font) return;
        scaled =
            cairo_scaled_font_reference(pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font)));
        g_object_unref(font);
        face = cairo_ft_scaled_font_lock_face(scaled);
    }
    ~LockedFace() {
        if (face) cairo_ft_scaled_font_unlock_face(scaled);
        if (scaled) cairo_scaled_font_destroy(scaled);
    }
    LockedFace(const LockedFace&) = delete;
    LockedFace& operator=(const LockedFace&) = delete;
};

}  // namespace

// Every face is opened and marked, so that closing it counts; then threads,
// each with fonts of its own, load glyphs from all of them at once, as the
// page-count threads and the main thread do. Without faces kept, opening the
// eleventh face already closes one of the first ten; and a face closed under
// a thread using it is read after it is freed, which the sanitizers' run of
// this test reports.
TEST(FontFaceKeeping, NoFaceIsClosedWhileThreadsUseMoreThanTenFaces) {
    graphics::FontSystem::fontConfig();
    const int closedBefore = closedFaces.load();
    std::vector<FT_Face> marked;
    {
        graphics::FontSystem::ContextLease lease;
        for (const auto& description : manyFaces()) {
            LockedFace locked(lease.context(), description.get());
            ASSERT_NE(locked.face, nullptr);
            if (!locked.face->generic.finalizer) {
                locked.face->generic.data = nullptr;
                locked.face->generic.finalizer = countClosed;
            }
            // Marked now or in an earlier run of the test.
            if (locked.face->generic.finalizer == countClosed &&
                std::find(marked.begin(), marked.end(), locked.face) == marked.end())
                marked.push_back(locked.face);
        }
    }
    EXPECT_GT(marked.size(), 10u) << "the test needs more than ten faces";
    EXPECT_GE(graphics::keptFontFaces(), marked.size());

    constexpr int kThreads = 4;
    std::vector<std::vector<FT_Face>> seen(kThreads);
    std::vector<std::thread> threads;
    for (auto& faces : seen) {
        threads.emplace_back([&faces] {
            graphics::FontSystem::ContextLease lease;
            for (int round = 0; round < 3; ++round) {
                for (const auto& description : manyFaces()) {
                    LockedFace locked(lease.context(), description.get(), round % 2 == 1);
                    if (!locked.face) continue;
                    // Glyphs loaded as the text engine loads them: by cairo,
                    // which locks the face meanwhile (a face locked here is
                    // not, so FreeType is left to cairo).
                    cairo_text_extents_t extents;
                    cairo_scaled_font_text_extents(locked.scaled, "Ag中文", &extents);
                    if (round == 0) faces.push_back(locked.face);
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(closedFaces.load(), closedBefore);
    // Every thread found each file's one face, the one marked.
    for (const auto& faces : seen) {
        for (FT_Face face : faces)
            EXPECT_NE(std::find(marked.begin(), marked.end(), face), marked.end());
    }
}
