/*
 * Turns a theme dictionary into a text colour, background and font, keeping the defaults for any
 * colour key that is missing or unreadable.
 */
#include "app/Reader/ZTThemeLook.h"

#include <sstream>

#include "platform/graphics/ImageLibrary.h"

std::optional<ui::Color> ZTThemeLook::parseColor(const std::string& text) {
    std::istringstream in(text);
    int rgb[3];
    char comma = 0;
    // Reads int, comma, int, comma, int; extraction skips spaces before numbers and ignores text
    // after the third, so "10, 20,30x" parses, and values are not range-checked here.
    if (!(in >> rgb[0] >> comma) || comma != ',' || !(in >> rgb[1] >> comma) || comma != ',' ||
        !(in >> rgb[2]))
        return std::nullopt;
    return ui::Color::fromRGB255(rgb[0], rgb[1], rgb[2]);
}

ZTThemeLook ZTThemeLook::from(const foundation::Dictionary& theme) {
    ZTThemeLook look;
    if (const auto* text = theme.find("TextColor"); text && text->isString()) {
        if (auto color = parseColor(text->textForm())) look.textColor = *color;
    }
    if (const auto* bg = theme.find("BgColor"); bg && bg->isString()) {
        // A readable colour wins over an image name; text that is neither leaves the white
        // default.
        if (auto color = parseColor(bg->textForm())) {
            look.background = ui::Fill(*color);
        } else if (auto image = graphics::ImageLibrary::imageNamed(bg->textForm())) {
            look.background = ui::Fill::patternImage(image);
        }
    }
    if (const auto* name = theme.find("FontName")) look.fontName = name->textForm();
    if (const auto* size = theme.find("FontSize")) look.fontSize = size->doubleValue();
    return look;
}
