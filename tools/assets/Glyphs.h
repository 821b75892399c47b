#pragma once
// Simple line glyphs for buttons and icons, drawn on a 24-unit grid scaled
// into any box: one stroke weight, round ends, no lettering.

#include "platform/graphics/Painter.h"

namespace assets {

enum class Glyph {
    ArrowLeft,
    ArrowRight,
    ArrowDown,
    Plus,
    Minus,
    Cross,
    Check,
    Star,
    StarOutline,
    Ribbon,
    List,
    Sun,
    Refresh,
    Share,
    Person,
    Book,
    Bubble,
    Retweet,
    ZoomIn,
    ZoomOut,
    Save,
    Stop,
    Quote,
    Pencil,
    Grid,
    Trophy,
    Heart,
    Picture,
    Document,
    Plane,
    SignIn,
    Offline,
    FontSize
};

void drawGlyph(graphics::Painter& p, Glyph glyph, const graphics::Rect& box,
               const graphics::Color& color);

}  // namespace assets
