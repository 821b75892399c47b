// The engine's caches, listed and cleared, and the counts of the ways it
// took with the text it set.

#include <cairo.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/text/EngineCaches.h"
#include "platform/text/EnginePaths.h"
#include "platform/text/FrameDrawing.h"
#include "platform/text/ShapingCache.h"
#include "tests/platform/text/TextTestSupport.h"

namespace {

const char* const kChapter =
    "<html><body><h1>第一章 Debian</h1>"
    "<p>這是一段中文文字，其中有 English words 和標點符號。這是一段中文文字，其中有更多的字。</p>"
    "<p>A paragraph of Latin text long enough to wrap onto a second line of the page.</p>"
    "<p dir=\"rtl\">שלום עולם, مرحبا بالعالم</p>"
    "</body></html>";

std::vector<std::size_t> pageStarts(const text::AttributedStringPtr& string) {
    std::vector<std::size_t> starts;
    for (const auto& frame : texttest::paginate(string, {0, 0, 300, 200}))
        starts.push_back(frame->visibleRange().location);
    return starts;
}

}  // namespace

// Each cache is named once with its scope, key, bound and how it is
// cleared; clearing empties those counted from outside, and the same text
// then gives the same pages, filling them again.
TEST(EngineCaches, ClearedCachesGiveTheSamePages) {
    const auto& caches = text::engineCaches();
    std::set<std::string> names;
    for (const auto& cache : caches) {
        SCOPED_TRACE(cache.name);
        EXPECT_TRUE(names.insert(cache.name).second) << "listed twice";
        for (const char* field : {cache.scope, cache.keyedOn, cache.bound, cache.clearedBy})
            EXPECT_NE(std::string(field), "");
    }
    const auto string = texttest::convert(kChapter);
    ASSERT_TRUE(string);
    const auto first = pageStarts(string);
    ASSERT_FALSE(first.empty());
    for (int round = 0; round < 2; ++round) {
        text::clearEngineCaches();
        for (const auto& cache : caches) {
            if (cache.entries) {
                EXPECT_EQ(cache.entries(), 0u) << cache.name;
            }
        }
        EXPECT_EQ(pageStarts(string), first);
        EXPECT_GT(text::ShapingCache::shared().entries(), 0u);
    }
}

// A paragraph the engine's breaker sets, and one with right-to-left text
// that Pango's layout sets, are counted each on its way; drawn, the
// engine's lines are drawn from its own glyphs.
TEST(EnginePaths, CountsTheWayEachParagraphTook) {
    text::clearEngineCaches();  // so that runs are shaped, not found
    text::resetEnginePathCounts();
    const auto string = texttest::convert(kChapter);
    ASSERT_TRUE(string);
    const auto frames = texttest::paginate(string, {0, 0, 300, 2000});
    ASSERT_FALSE(frames.empty());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 2000);
    cairo_t* context = cairo_create(surface);
    for (const auto& frame : frames) text::drawLayoutFrame(context, *frame);
    cairo_destroy(context);
    cairo_surface_destroy(surface);

    const text::EnginePathCounts counts = text::enginePathCounts();
    using text::EnginePath;
    EXPECT_GE(counts[EnginePath::EngineBreaker], 3u);
    EXPECT_GE(counts[EnginePath::PangoLayout], 1u);  // the right-to-left paragraph
    EXPECT_GE(counts[EnginePath::DirectItems] + counts[EnginePath::PangoItems],
              counts[EnginePath::EngineBreaker]);
    EXPECT_GE(counts[EnginePath::PairwiseBreaks] + counts[EnginePath::PangoBreaks],
              counts[EnginePath::EngineBreaker]);
    EXPECT_GT(counts[EnginePath::HarfBuzzShaping], 0u);
    EXPECT_GT(counts[EnginePath::OwnDrawing], 0u);
    EXPECT_GT(counts[EnginePath::PangoDrawing], 0u);
    const std::string line = counts.describe();
    EXPECT_NE(line.find("paragraphs: breaker "), std::string::npos) << line;
    text::resetEnginePathCounts();
    EXPECT_EQ(text::enginePathCounts()[EnginePath::EngineBreaker], 0u);
}
