#pragma once
// The user's Documents and Caches folders.

#include <string>

namespace QFFileManager {

std::string getDocumentPath();
std::string getCachePath();

}  // namespace QFFileManager
