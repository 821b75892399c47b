#pragma once
// The view half of the UVA kit's device helpers. The rest of the kit lives in
// app/Supports/UIDeviceUVABase.h, which links no view code.

#include "platform/graphics/Image.h"

namespace UIDeviceUVABase {

// The key window's content drawn into an image the size of the main screen,
// transparent where nothing is drawn (all of it without a key window). The
// status bar is left out: on the device it is not part of the window.
graphics::ImagePtr screenShot();

}  // namespace UIDeviceUVABase
