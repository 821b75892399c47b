/*
 * Tests Color's hex parsing and printing and its constructors from 0 to 255 components.
 */
#include <gtest/gtest.h>

#include "platform/graphics/Color.h"

using graphics::Color;

TEST(Color, FromHexAcceptsTheUsualFormsAndRefusesOthers) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Six or eight digits parse with or without '#', and so does the three-digit shorthand. Four
    // digits, non-hex digits and empty text give nullopt.
    const Case cases[] = {
        {"#ff8000", Color::fromRGB255(255, 128, 0)},
        {"FF8000", Color::fromRGB255(255, 128, 0)},
        {"#00000080", Color::rgba(0, 0, 0, 128 / 255.0)},
        {"#fff", Color::white()},
        {"#ff80", std::nullopt},
        {"#gg0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Color::fromHex(c.text), c.expected) << c.text;
}

TEST(Color, ComponentsFrom255AndAlpha) {
    EXPECT_EQ(Color::fromRGB255(255, 255, 255), Color::white());
    EXPECT_EQ(Color::fromRGB255(0, 0, 0), Color::black());
    EXPECT_EQ(Color::white().withAlpha(0.5).a, 0.5);
    EXPECT_TRUE(Color::clear().isClear());
}

TEST(Color, HexStringRoundsClampsAndDropsAlpha) {
    EXPECT_EQ(Color::fromRGB255(255, 128, 0).hexString(), "#ff8000");
    // Each component is clamped to 0 to 1 and then rounded: 1.5 gives ff, -0.2 gives 00, and 0.5
    // gives 80 because 127.5 rounds up. Alpha is left out.
    EXPECT_EQ(Color::rgba(1.5, -0.2, 0.5, 0.25).hexString(), "#ff0080");
    EXPECT_EQ(Color::fromHex(Color::fromRGB255(18, 52, 86).hexString()),
              Color::fromRGB255(18, 52, 86));
}
