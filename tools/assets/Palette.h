#pragma once
// The bundle's colours: warm paper and wood for the shelf and the reader, one
// muted terracotta accent for selection and primary buttons, soft ink for
// glyphs.

#include "platform/graphics/Color.h"

namespace assets::palette {

using graphics::Color;

inline const Color kPaper = Color::fromRGB255(246, 239, 225);
inline const Color kPaperShade = Color::fromRGB255(234, 224, 204);
inline const Color kPaperDeep = Color::fromRGB255(219, 205, 178);
inline const Color kLine = Color::fromRGB255(206, 192, 167);
inline const Color kInk = Color::fromRGB255(82, 66, 50);
inline const Color kInkSoft = Color::fromRGB255(138, 121, 100);
inline const Color kInkFaint = Color::fromRGB255(186, 172, 150);
inline const Color kWood = Color::fromRGB255(170, 118, 70);
inline const Color kWoodLight = Color::fromRGB255(198, 150, 98);
inline const Color kWoodDark = Color::fromRGB255(118, 78, 44);
inline const Color kWoodDeep = Color::fromRGB255(78, 52, 32);
inline const Color kAccent = Color::fromRGB255(181, 92, 62);
inline const Color kAccentDark = Color::fromRGB255(146, 70, 46);
inline const Color kAccentSoft = Color::fromRGB255(226, 170, 140);
inline const Color kDanger = Color::fromRGB255(196, 64, 52);
inline const Color kGold = Color::fromRGB255(226, 170, 60);
inline const Color kNight = Color::fromRGB255(52, 44, 38);
inline const Color kWhite = Color::white();
inline const Color kShadow = Color::rgba(0.16, 0.10, 0.05, 0.35);

}  // namespace assets::palette
