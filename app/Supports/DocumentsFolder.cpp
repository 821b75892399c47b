#include "app/Supports/DocumentsFolder.h"

#include "platform/foundation/Sandbox.h"

std::string documentsFolderPath() {
    return foundation::Sandbox::documents();
}
