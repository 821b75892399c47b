/*
 * Turns 0–255 colour channels into an opaque graphics colour.
 */
#include "app/Supports/UI/RGBColor.h"

graphics::Color RGBColor(double red, double green, double blue) {
    return graphics::Color{red / 255.0, green / 255.0, blue / 255.0, 1.0};
}
