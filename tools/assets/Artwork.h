#pragma once
// The drawings of the bundle images by file name, and the shared pieces they
// are made of.

#include <functional>
#include <map>
#include <string>

#include "platform/graphics/Painter.h"
#include "tools/assets/Glyphs.h"

namespace assets {

using graphics::Color;
using graphics::Painter;
using graphics::Rect;
using graphics::Size;

struct Artwork {
    Size size;
    std::function<void(Painter&, Size)> draw;
};
using Registry = std::map<std::string, Artwork>;

// Puts a drawing under `name`, at its size in points.
void add(Registry& r, const std::string& name, Size s, std::function<void(Painter&, Size)> f);

void addCatalogueImages(Registry& r);
void addStoreImages(Registry& r);
void addReaderImages(Registry& r);
void addShelfImages(Registry& r);

// Pieces.
Rect bounds(Size s);
void verticalGradient(Painter& p, const Rect& r, const Color& top, const Color& bottom);
// A rounded button face with a hairline border and a light top edge.
void buttonFace(Painter& p, const Rect& r, double radius, const Color& fill, const Color& border);
// A flat tile with a sparse, repeatable speckle so large areas do not look dead.
void speckledTile(Painter& p, Size s, const Color& base, const Color& speck, int specks,
                  unsigned seed);
// Horizontal wood grain over the rectangle.
void woodGrain(Painter& p, const Rect& r, const Color& base, unsigned seed);
// The application's emblem: an open book in a circle, no lettering.
void emblem(Painter& p, const Rect& box, const Color& ink, const Color& ground);
// A glyph centred in the box, taking `fraction` of its shorter side.
void glyphIn(Painter& p, Glyph g, const Rect& box, const Color& c, double fraction = 0.7);
// A short centred label (menu words, not names).
void caption(Painter& p, const std::string& text, const Rect& box, double size, const Color& c,
             bool bold = false);

}  // namespace assets
