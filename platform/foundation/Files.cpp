/*
 * File helpers for the rest of the program, built on POSIX calls and std::filesystem, reporting
 * failure as false, zero or an empty optional. Whole-file writes go through AtomicFile, opening,
 * writing, finishing and committing in that order, and copies reuse that path file by file. Moves
 * and copies refuse an empty path, a missing source or an occupied destination. confinedPath
 * resolves a relative path inside a folder without letting it climb out, and the stray-file sweep
 * removes AtomicFile temporaries left in the sandbox's documents and caches folders.
 */
#include "platform/foundation/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

namespace fs = std::filesystem;

namespace foundation::files {

namespace {

std::string parentFolder(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent, so its folder is the current one.
    return parent.empty() ? std::string(".") : parent.string();
}

bool copyFileAtomically(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    return writeFileAtomically(to, std::string_view(bytes));
}

bool copyTree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    auto status = fs::symlink_status(from, ec);
    if (ec) return false;
    // A link is recreated as a link and its target is not copied.
    if (fs::is_symlink(status)) {
        fs::copy_symlink(from, to, ec);
        return !ec;
    }
    if (fs::is_directory(status)) {
        // create_directory returns false when the folder already exists, which is treated as
        // failure.
        if (!fs::create_directory(to, ec) || ec) return false;
        for (const auto& entry : fs::directory_iterator(from, ec)) {
            if (!copyTree(entry.path(), to / entry.path().filename())) return false;
        }
        return !ec;
    }
    // Anything that is neither link nor folder is copied as file bytes through an atomic write.
    return copyFileAtomically(from.string(), to.string());
}

bool pathOccupied(const std::string& path) {
    struct stat st;
    // lstat, unlike stat, counts a dangling link as occupying the path.
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::optional<Bytes> readFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // Sized from the file in one go (chapters are read whole on every page
    // count); a file that grows meanwhile is read to its end all the same.
    Bytes bytes(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    // One byte more than the reported size lets a read of 0 confirm the end without growing: a
    // 100-byte file fills 100 of 101, the next read returns 0, and the buffer is cut to 100.
    while (true) {
        // A full buffer means the file grew, so it doubles and reading goes on.
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        // An interrupted read is retried, not reported.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

std::optional<std::string> readTextFile(const std::string& path) {
    auto bytes = readFile(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void syncParentFolder(const std::string& path) {
    int fd = ::open(parentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    AtomicFile file(path);
    return file.isOpen() && file.write(bytes.data(), bytes.size()) && file.finishWriting() &&
           file.commit();
}

bool writeFileAtomically(const std::string& path, const Bytes& bytes) {
    return writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool fileExists(const std::string& path) {
    struct stat st;
    // stat follows links, so a dangling link does not exist here, though pathOccupied sees it.
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool createDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by the folder being there afterwards, so an existing folder counts as
    // success.
    return isDirectory(path);
}

bool removeItem(const std::string& path) {
    if (path.empty() || !pathOccupied(path)) return false;
    // remove_all works on the link itself and does not descend into linked
    // folders, so nothing outside the item is ever touched.
    std::error_code ec;
    fs::remove_all(path, ec);
    return !ec;
}

bool moveItem(const std::string& from, const std::string& to) {
    // Refusing an occupied destination keeps rename from replacing it.
    if (from.empty() || to.empty() || !pathOccupied(from) || pathOccupied(to)) return false;
    if (::rename(from.c_str(), to.c_str()) == 0) {
        // Syncs the destination's folder so the new name is written to disk too.
        syncParentFolder(to);
        return true;
    }
    if (errno != EXDEV) return false;
    // Across file systems: copy, then remove the original only when the copy is whole.
    if (!copyItem(from, to)) return false;
    return removeItem(from);
}

bool copyItem(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty() || !pathOccupied(from) || pathOccupied(to)) return false;
    if (copyTree(from, to)) return true;
    // The destination was free before, so what is removed is the partial copy this call began.
    removeItem(to);
    return false;
}

std::optional<std::vector<std::string>> contentsOfDirectory(const std::string& path) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path, ec)) {
        names.push_back(entry.path().filename().string());
    }
    if (ec) return std::nullopt;
    // Sorted so the listing order does not depend on the file system.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<Date> modificationDate(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return Date{static_cast<double>(st.st_mtim.tv_sec) +
                static_cast<double>(st.st_mtim.tv_nsec) / 1e9};
}

bool setModificationDate(const std::string& path, Date date) {
    if (path.empty()) return false;
    // floor keeps nanoseconds non-negative for times before 1970: -1.25 becomes -2 seconds and
    // 750000000 nanoseconds.
    double whole = std::floor(date.secondsSince1970);
    struct timespec times[2];
    times[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(whole);
    times[1].tv_nsec = static_cast<long>((date.secondsSince1970 - whole) * 1e9);
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

std::optional<std::string> confinedPath(const std::string& folder, std::string_view relative) {
    if (folder.empty() || relative.empty()) return std::nullopt;
    // An embedded NUL would cut the path short at the C calls.
    if (relative.find('\0') != std::string_view::npos) return std::nullopt;
    if (relative.front() == '/' || relative.front() == '\\') return std::nullopt;

    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // <= so the last part, after the final separator or the whole string, is still read; a
    // trailing separator yields an empty part that is skipped.
    while (start <= relative.size()) {
        std::size_t end = relative.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view part = relative.substr(start, end - start);
        // '..' removes the previous part and fails if there is none: folder /data/ with a/../b/./c
        // gives /data/b/c, while ../x or a/.. gives nothing.
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    if (parts.empty()) return std::nullopt;

    // Trailing slashes are dropped, except a lone /, so parts are joined with single separators.
    std::string joined = folder;
    while (joined.size() > 1 && joined.back() == '/') joined.pop_back();
    for (auto part : parts) {
        if (joined.back() != '/') joined += '/';
        joined += part;
    }
    return joined;
}

namespace {

// Walks without following symbolic links: a link to a folder elsewhere is
// never entered, so nothing outside the folder is ever removed.
int removeStrayTemporaryFilesUnder(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // The walk stops at the first iteration error; folders it may not read are skipped instead.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code statEc;
        // is_regular_file follows links, so links are excluded separately.
        if (!entry.is_regular_file(statEc) || entry.is_symlink(statEc)) continue;
        if (!AtomicFile::isTemporaryName(entry.path().filename().string())) continue;
        if (::unlink(entry.path().c_str()) == 0) {
            ++removed;
        } else {
            logWarning("cannot remove the stray temporary file %s", entry.path().c_str());
        }
    }
    return removed;
}

}  // namespace

int removeStrayTemporaryFiles(const std::string& folder) {
    if (!isDirectory(folder)) return 0;
    return removeStrayTemporaryFilesUnder(folder);
}

int removeStrayTemporaryFilesFromDataFolders() {
    int removed = removeStrayTemporaryFiles(Sandbox::documents()) +
                  removeStrayTemporaryFiles(Sandbox::caches());
    if (removed > 0) logInfo("removed %d temporary files left by an interrupted write", removed);
    return removed;
}

}  // namespace foundation::files
