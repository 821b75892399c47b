#pragma once
// Finding files at any depth of a folder. Symbolic links are listed but never
// followed, and entries are visited in name order so results are stable.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NSFileManagerUtilities {

// The path of the first item whose last path component equals the name.
std::optional<std::string> pathForItemNamed(std::string_view name, const std::string& folder);
std::optional<std::string> pathForDocumentNamed(std::string_view name);        // in Documents
std::optional<std::string> pathForBundleDocumentNamed(std::string_view name);  // in the bundle

// Paths relative to the folder of every item that is not a folder.
std::vector<std::string> filesInFolder(const std::string& folder);

// Full paths of every item whose extension equals the given one, ignoring case.
std::vector<std::string> pathsForItemsMatchingExtension(std::string_view extension,
                                                        const std::string& folder);
std::vector<std::string> pathsForDocumentsMatchingExtension(std::string_view extension);
std::vector<std::string> pathsForBundleDocumentsMatchingExtension(std::string_view extension);

}  // namespace NSFileManagerUtilities
