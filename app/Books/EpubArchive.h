#pragma once
// Unpacking an EPUB's zip archive into a folder.

#include <cstdint>
#include <string>

namespace epubarchive {

enum class UnzipResult {
    CannotOpen,  // not a zip archive, or unreadable: nothing unpacked
    Complete,
    Incomplete,  // some entries could not be unpacked; the others are there
};

// A few kilobytes of archive can inflate to gigabytes: what one archive may
// put on disk is bounded, absolutely and in proportion to the archive's own
// size (books compress a few times, never a hundredfold). An entry over a
// bound is not written and makes the result Incomplete. Entries stream to
// disk: memory holds one small buffer whatever their size.
struct Limits {
    std::uint64_t maxEntryBytes = 256ull << 20;
    std::uint64_t maxTotalBytes = 1ull << 30;
    std::uint64_t maxEntries = 65536;
    // The total may also reach this many bytes per byte of archive...
    std::uint64_t maxBytesPerArchiveByte = 100;
    // ...but never less than this, so that small books unpack whatever
    // their ratio.
    std::uint64_t minProportionalBytes = 16ull << 20;
};

// Unpacks every entry under `folder` (created when missing), overwriting.
// Entries whose names are absolute or lead out of the folder are skipped:
// they are not written anywhere, and do not make the result Incomplete.
UnzipResult unzipInto(const std::string& archivePath, const std::string& folder,
                      const Limits& limits = {});

}  // namespace epubarchive
