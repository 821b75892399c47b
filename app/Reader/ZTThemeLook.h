#pragma once
// The look a reader theme gives a screen: "TextColor" is "r,g,b" (0–255),
// "BgColor" is "r,g,b" or the name of a bundle image used as a pattern,
// "FontName" and "FontSize" the text font.

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/Fill.h"

struct ZTThemeLook {
    ui::Color textColor = ui::Color::black();
    ui::Fill background = ui::Fill(ui::Color::white());
    std::string fontName;
    double fontSize = 0;

    static ZTThemeLook from(const foundation::Dictionary& theme);
    // "r,g,b" with three whole numbers, else nothing.
    static std::optional<ui::Color> parseColor(const std::string& text);
};
