// The pool of font maps behind the font system's leases: a thread gets an
// idle font map when there is one and a new one only when every map is
// leased, so that threads laying out text one after another (a page count's,
// say) share warm font maps instead of setting up every font and fontset
// pattern again.

#include <gtest/gtest.h>

#include <thread>

#include "platform/graphics/FontSystem.h"

namespace {

using graphics::FontSystem;

// Text laid out on the leased context, so that its font map holds a fontset
// and the font behind it.
void layOutSome(const FontSystem::ContextLease& lease) {
    graphics::LayoutPtr layout = lease.newLayout();
    auto description = FontSystem::description("", 20, false, false);
    pango_layout_set_font_description(layout.get(), description.get());
    pango_layout_set_text(layout.get(), "字 A", -1);
    int width = 0;
    pango_layout_get_pixel_size(layout.get(), &width, nullptr);
    ASSERT_GT(width, 0);
}

TEST(FontSystem, LeasesMakeAFontMapOnlyWhenEveryOtherIsLeased) {
    FontSystem::dropIdleContexts();
    const std::size_t before = FontSystem::fontMapsMade();
    PangoFontMap* first = nullptr;
    PangoFontMap* second = nullptr;
    {
        FontSystem::ContextLease outer;
        layOutSome(outer);
        first = pango_context_get_font_map(outer.context());
        {
            // A lease nested on the same thread shares its context.
            FontSystem::ContextLease inner;
            EXPECT_EQ(inner.context(), outer.context());
        }
        // Held here, so the other thread finds no idle map.
        std::thread([&second] {
            FontSystem::ContextLease other;
            layOutSome(other);
            second = pango_context_get_font_map(other.context());
        }).join();
    }
    EXPECT_NE(first, second);
    EXPECT_EQ(FontSystem::fontMapsMade(), before + 2);
    EXPECT_EQ(FontSystem::idleContexts(), 2u);

    // Two threads at once again, and then one after the other: the maps are
    // the ones made above.
    {
        FontSystem::ContextLease outer;
        std::thread([] {
            FontSystem::ContextLease other;
            layOutSome(other);
        }).join();
        layOutSome(outer);
    }
    for (int i = 0; i < 3; ++i) {
        std::thread([&] {
            FontSystem::ContextLease lease;
            const PangoFontMap* map = pango_context_get_font_map(lease.context());
            EXPECT_TRUE(map == first || map == second);
        }).join();
    }
    EXPECT_EQ(FontSystem::fontMapsMade(), before + 2);
    EXPECT_EQ(FontSystem::idleContexts(), 2u);

    // Dropped maps are gone for good: the next lease makes a new one.
    FontSystem::dropIdleContexts();
    EXPECT_EQ(FontSystem::idleContexts(), 0u);
    {
        FontSystem::ContextLease lease;
        layOutSome(lease);
    }
    EXPECT_EQ(FontSystem::fontMapsMade(), before + 3);
}

}  // namespace
