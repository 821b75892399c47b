/*
 * Both paths come straight from the platform sandbox, with nothing added or checked.
 */
#include "app/Supports/UI/QFFileManager.h"

#include "platform/foundation/Sandbox.h"

namespace QFFileManager {

std::string getDocumentPath() {
    return foundation::Sandbox::documents();
}

std::string getCachePath() {
    return foundation::Sandbox::caches();
}

}  // namespace QFFileManager
