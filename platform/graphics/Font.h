#pragma once
// A font value: family, size in points, weight and slant. The system fonts
// use a family with Chinese glyphs.

#include <string>

namespace graphics {

struct Font {
    std::string family;
    double size = 17;
    bool bold = false;
    bool italic = false;

    bool operator==(const Font&) const = default;

    static constexpr double kSystemFontSize = 14;
    static constexpr double kSmallSystemFontSize = 12;
    static constexpr double kLabelFontSize = 17;
    static const char* systemFamily() { return "Noto Sans CJK SC"; }

    static Font systemFont(double size) { return {systemFamily(), size, false, false}; }
    static Font boldSystemFont(double size) { return {systemFamily(), size, true, false}; }
    static Font italicSystemFont(double size) { return {systemFamily(), size, false, true}; }
    // Families are looked up through fontconfig, so aliases apply.
    static Font named(const std::string& family, double size) { return {family, size}; }

    Font withSize(double newSize) const { return {family, newSize, bold, italic}; }

    // Font metrics in points, from the font that fontconfig picks.
    double ascender() const;
    // Below the baseline, as a positive distance.
    double descender() const;
    // The height of one line of text set in this font.
    double lineHeight() const;
};

}  // namespace graphics
