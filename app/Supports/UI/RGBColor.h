#pragma once
// The colour function the screens give their colours with.

#include "platform/graphics/Color.h"

// Red, green and blue from 0 to 255 (each divided by 255.0), opaque.
graphics::Color RGBColor(double red, double green, double blue);
