// The match and sort of a new fontset run on the thread that asks for the
// fontset; every other thread still starts.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/FontSystem.h"
#include "platform/graphics/FontsetJobs.h"

namespace {

std::string fileOf(PangoFont* font) {
    FcChar8* file = nullptr;
    FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(font)), FC_FILE, 0, &file);
    return file ? reinterpret_cast<const char*>(file) : "?";
}

// In a font map of its own, the files of the fonts each fontset gives a
// Latin letter, an ideograph and a Hangul syllable.
std::vector<std::string> fontsOfNewFontsets(const std::vector<std::string>& descriptions) {
    PangoFontMap* map = pango_cairo_font_map_new();
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), graphics::FontSystem::fontConfig());
    PangoContext* context = pango_font_map_create_context(map);
    std::vector<std::string> files;
    for (const std::string& d : descriptions) {
        PangoFontDescription* description = pango_font_description_from_string(d.c_str());
        PangoFontset* fontset = pango_font_map_load_fontset(map, context, description,
                                                            pango_language_from_string("zh-cn"));
        for (gunichar c : {U'A', U'中', U'한'}) {
            PangoFont* font = pango_fontset_get_font(fontset, c);
            files.push_back(fileOf(font));
            g_object_unref(font);
        }
        g_object_unref(fontset);
        pango_font_description_free(description);
    }
    g_object_unref(context);
    g_object_unref(map);
    return files;
}

}  // namespace

// Each new pattern's match and sort ran in place, the same fonts came out on
// four threads at once, and a pattern asked for again made no new jobs.
TEST(FontsetJobs, ANewFontsetsMatchAndSortRunWhereItIsAskedFor) {
    ASSERT_TRUE(graphics::runsFontsetJobsInPlace());
    // Sizes no other test asks for: each description is a pattern of its own.
    const std::vector<std::string> descriptions = {"serif 17.25", "sans-serif bold 17.25",
                                                   "monospace 17.25", "serif 17.25"};
    std::vector<std::vector<std::string>> found(4);
    const std::size_t before = graphics::fontsetJobsRunInPlace();
    std::vector<std::thread> threads;
    for (auto& f : found) threads.emplace_back([&] { f = fontsOfNewFontsets(descriptions); });
    for (auto& t : threads) t.join();
    const std::size_t jobs = graphics::fontsetJobsRunInPlace() - before;
    for (std::size_t i = 0; i < found.size(); ++i) {
        ASSERT_EQ(found[i].size(), 3 * descriptions.size());
        EXPECT_EQ(found[i], found[0]);
        for (const std::string& file : found[i]) EXPECT_NE(file, "?");
    }
    // Three patterns in each font map, two jobs each.
    EXPECT_EQ(jobs, 4u * 3u * 2u);
}

// A thread of any other name is started as GLib starts it.
TEST(FontsetJobs, OtherThreadsStillStart) {
    struct Seen {
        GThread* caller;
        GThread* ran = nullptr;
    } seen{g_thread_self()};
    GThread* thread = g_thread_new(
        "[pango] something else",
        [](gpointer data) -> gpointer {
            static_cast<Seen*>(data)->ran = g_thread_self();
            return data;
        },
        &seen);
    EXPECT_EQ(g_thread_join(thread), &seen);
    EXPECT_NE(seen.ran, nullptr);
    EXPECT_NE(seen.ran, seen.caller);
}
