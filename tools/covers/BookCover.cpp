/*
 * Draws a 240 x 324 cover and returns it as PNG bytes. The cloth colour comes from a hash of the
 * title, so the same title always gets the same colour. drawCover fills the cloth, stitches a
 * spine at x 14, and sets a paper strip near the right edge holding the title one character per
 * row. It then centres the author near the foot. makeBookCoverPng returns nothing when the painter
 * yields no image.
 */
#include "tools/covers/BookCover.h"

#include <cstdint>
#include <vector>

#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/TextRenderer.h"

namespace covers {

namespace {

using graphics::Color;
using graphics::Rect;

constexpr graphics::Size kCoverSize{240, 324};

// 32-bit FNV-1a: each byte is XORed in, then the hash is multiplied by the prime.
std::uint32_t fnv1a(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

// Deep cloth colours: indigo, pine, cinnabar, ochre.
Color clothFor(const std::string& title) {
    static const Color kCloths[] = {Color::fromRGB255(38, 52, 92), Color::fromRGB255(36, 78, 62),
                                    Color::fromRGB255(128, 40, 34), Color::fromRGB255(120, 88, 40)};
    // The hash modulo 4 picks one of the four cloths.
    return kCloths[fnv1a(title) % std::size(kCloths)];
}

std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The run length is read from the lead byte; for example, 0xE4 starts a 3-byte character.
        // substr clamps a run cut short at the end of the text.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

void centredText(graphics::Painter& p, const std::string& text, const Rect& box, double size,
                 const Color& colour) {
    graphics::TextStyle style;
    style.font = graphics::Font::boldSystemFont(size);
    style.alignment = graphics::TextAlignment::Center;
    style.maxLines = 1;
    // The single line is measured, then placed so its middle meets the box's middle.
    const double height = graphics::TextRenderer::measure(text, style).size.height;
    graphics::TextRenderer::draw(p, text, {box.x(), box.midY() - height / 2, box.width(), height},
                                 style, colour);
}

void drawCover(graphics::Painter& p, const std::string& title, const std::string& author) {
    const Color cloth = clothFor(title);
    const Color paper = Color::fromRGB255(240, 232, 210);
    p.setFillColor(cloth);
    p.fillRect({0, 0, kCoverSize.width, kCoverSize.height});
    // The stitched spine of a thread-bound book.
    p.setStrokeColor(paper.withAlpha(0.55));
    p.setLineWidth(1.5);
    // Stitches are 18 long and repeat every 48, starting at y 18, 66, 114, and so on; the last
    // starts at 306 and ends at 324.
    for (double y = 18; y < kCoverSize.height; y += 48) p.strokeLine({14, y}, {14, y + 18});
    const auto glyphs = characters(title);
    const double glyph = 26;
    // The strip is 26 per character plus 24 of padding; a four-character title gives 4 * 26 + 24 =
    // 128.
    const Rect strip{kCoverSize.width - 74, 22, 46, glyph * glyphs.size() + 24};
    p.setFillColor(paper);
    p.fillRect(strip);
    p.setStrokeColor(cloth.withAlpha(0.6));
    p.setLineWidth(1);
    p.strokeRect(strip.insetBy(3, 3));
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // Each row holds one character; rows begin 12 below the strip's top.
        centredText(p, glyphs[i], {strip.x(), strip.y() + 12 + glyph * i, strip.width(), glyph}, 20,
                    Color::fromRGB255(40, 30, 24));
    }
    // The author line is centred in a 24-high box 44 above the bottom, with 20 of margin at each
    // side.
    centredText(p, author, {20, kCoverSize.height - 44, kCoverSize.width - 40, 24}, 14, paper);
}

}  // namespace

std::optional<std::string> makeBookCoverPng(const std::string& title, const std::string& author) {
    graphics::Painter painter(kCoverSize, 1);
    drawCover(painter, title, author);
    auto image = painter.makeImage();
    if (!image) return std::nullopt;
    return graphics::codec::encodePng(image->surface());
}

}  // namespace covers
