#pragma once
// Unpacking an EPUB's zip archive into a folder.

#include <string>

namespace epubarchive {

enum class UnzipResult {
    CannotOpen,  // not a zip archive, or unreadable: nothing unpacked
    Complete,
    Incomplete,  // some entries could not be unpacked; the others are there
};

// Unpacks every entry under `folder` (created when missing), overwriting.
// Entries whose names are absolute or lead out of the folder are skipped:
// they are not written anywhere, and do not make the result Incomplete.
UnzipResult unzipInto(const std::string& archivePath, const std::string& folder);

}  // namespace epubarchive
