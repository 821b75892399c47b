#pragma once
// The view half of the UVA kit's application helpers: the main window, the
// version label and the error alert. The rest of the kit lives in
// app/Supports/UIApplicationUVABase.h, which links no view code.

#include <string>

#include "platform/ui/Window.h"

namespace UIApplicationUVABase {

// The window the application shows. No application delegate owns a window
// yet, so this is the screen's key window; nothing without one.
ui::Window* mainWindow();

// A label with versionString() at the bottom-left of the main window, made
// once and kept for the life of the process; later calls only bring it to
// the front (back into the main window when that window has changed).
void showVersion();

// An alert over the main window titled with the kit's text for "UVAError",
// showing the message, with a cancel button titled with the kit's "OK".
void throwError(const std::string& message);

}  // namespace UIApplicationUVABase
