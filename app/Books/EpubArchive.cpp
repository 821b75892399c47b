#include "app/Books/EpubArchive.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace epubarchive {

namespace {

namespace files = foundation::files;

using Archive = std::unique_ptr<void, decltype(&unzClose)>;

std::optional<std::string> currentEntryName(unzFile zip) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return std::nullopt;
    }
    std::string name(info.size_filename, '\0');
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
        return std::nullopt;
    }
    return name;
}

// The entry's bytes; nothing when it cannot be inflated, its CRC is wrong or
// it inflates to more than `maxBytes` (the size in its header may lie, so
// the bytes themselves are counted).
std::optional<foundation::Bytes> readCurrentEntry(unzFile zip, std::uint64_t maxBytes) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > maxBytes) {
        return std::nullopt;
    }
    if (unzOpenCurrentFile(zip) != UNZ_OK) return std::nullopt;
    foundation::Bytes bytes;
    std::vector<char> buffer(64 * 1024);
    int n = 0;
    bool tooBig = false;
    while ((n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            tooBig = true;
            break;
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
    }
    const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
    if (tooBig || n < 0 || !closed) return std::nullopt;
    return bytes;
}

// Entries go straight into the unpacking folder, without a temporary file and
// a sync each: that folder is private to the opening and only becomes a book
// by the rename of the whole folder, after one sync of everything written.
bool writeEntry(const std::string& path, const foundation::Bytes& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (ok && left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    return ::close(fd) == 0 && ok;
}

void syncFileSystemOf(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

bool isFolderEntry(const std::string& name) {
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

// `budget` is what the archive may still write; it shrinks by each file written.
bool unpackCurrentEntry(unzFile zip, const std::string& folder, const Limits& limits,
                        std::uint64_t& budget) {
    auto name = currentEntryName(zip);
    if (!name) return false;
    auto target = files::confinedPath(folder, *name);
    if (!target) {
        foundation::logWarning("skipping archive entry outside the book: %s", name->c_str());
        return true;
    }
    if (isFolderEntry(*name)) return files::createDirectories(*target);
    auto bytes = readCurrentEntry(zip, std::min(limits.maxEntryBytes, budget));
    if (!bytes) {
        foundation::logWarning("archive entry not unpacked: %s", name->c_str());
        return false;
    }
    budget -= bytes->size();
    return files::createDirectories(std::filesystem::path(*target).parent_path().string()) &&
           writeEntry(*target, *bytes);
}

}  // namespace

UnzipResult unzipInto(const std::string& archivePath, const std::string& folder,
                      const Limits& limits) {
    Archive zip(unzOpen64(archivePath.c_str()), &unzClose);
    if (!zip) return UnzipResult::CannotOpen;
    if (!files::createDirectories(folder)) return UnzipResult::Incomplete;

    bool complete = true;
    std::uint64_t budget = limits.maxTotalBytes;
    std::uint64_t entries = 0;
    int status = unzGoToFirstFile(zip.get());
    while (status == UNZ_OK) {
        if (++entries > limits.maxEntries) {
            foundation::logWarning("archive has too many entries; the rest is not unpacked");
            complete = false;
            break;
        }
        if (!unpackCurrentEntry(zip.get(), folder, limits, budget)) complete = false;
        status = unzGoToNextFile(zip.get());
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) complete = false;
    syncFileSystemOf(folder);
    return complete ? UnzipResult::Complete : UnzipResult::Incomplete;
}

}  // namespace epubarchive
