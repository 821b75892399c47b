#include "app/Books/EpubArchive.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// The archive read through a window of it kept in memory. Unzipping reads a
// few bytes here and there (the end record, found by reading backwards from
// the end; each entry's header; its data in pieces), each after a seek, and
// through the C library's stream every seek dropped the buffer: a small book
// cost about four hundred system calls. Here a seek moves a number, and a
// read outside the window reads the aligned window around it.
class WindowedFile {
  public:
    static constexpr std::uint64_t kWindow = 64 * 1024;

    static WindowedFile* open(const char* path) {
        int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            return nullptr;
        }
        return new WindowedFile(fd, static_cast<std::uint64_t>(status.st_size));
    }
    ~WindowedFile() { ::close(fd_); }
    WindowedFile(const WindowedFile&) = delete;
    WindowedFile& operator=(const WindowedFile&) = delete;

    // What of `size` bytes at the position could be read; the position moves
    // past them.
    std::uint64_t read(char* out, std::uint64_t size) {
        std::uint64_t done = 0;
        while (done < size && position_ < size_) {
            if (!holds(position_)) {
                fill(position_ - position_ % kWindow);
                // Shorter than the file said: it changed under us.
                if (!holds(position_)) {
                    failed_ = true;
                    break;
                }
            }
            const std::uint64_t at = position_ - windowStart_;
            const std::uint64_t n = std::min<std::uint64_t>(size - done, window_.size() - at);
            std::memcpy(out + done, window_.data() + at, n);
            done += n;
            position_ += n;
        }
        return done;
    }
    std::uint64_t tell() const { return position_; }
    bool seek(std::uint64_t offset, int origin) {
        std::uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                             : origin == ZLIB_FILEFUNC_SEEK_CUR ? position_
                                                                : size_;
        if (offset > UINT64_MAX - base) return false;
        position_ = base + offset;
        return true;
    }
    bool failed() const { return failed_; }

  private:
    WindowedFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

    bool holds(std::uint64_t position) const {
        return position >= windowStart_ && position - windowStart_ < window_.size();
    }

    void fill(std::uint64_t start) {
        window_.resize(static_cast<std::size_t>(std::min(kWindow, size_ - start)));
        std::size_t got = 0;
        while (got < window_.size()) {
            ssize_t n = ::pread(fd_, window_.data() + got, window_.size() - got,
                                static_cast<off_t>(start + got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        window_.resize(got);
        windowStart_ = start;
    }

    int fd_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
    std::uint64_t windowStart_ = 0;
    std::vector<char> window_;
    bool failed_ = false;
};

unzFile openArchive(const std::string& path) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = [](voidpf, const void* name, int mode) -> voidpf {
        if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
        return WindowedFile::open(static_cast<const char*>(name));
    };
    functions.zread_file = [](voidpf, voidpf file, void* out, uLong size) -> uLong {
        return static_cast<uLong>(
            static_cast<WindowedFile*>(file)->read(static_cast<char*>(out), size));
    };
    functions.zwrite_file = [](voidpf, voidpf, const void*, uLong) -> uLong { return 0; };
    functions.ztell64_file = [](voidpf, voidpf file) -> ZPOS64_T {
        return static_cast<WindowedFile*>(file)->tell();
    };
    functions.zseek64_file = [](voidpf, voidpf file, ZPOS64_T offset, int origin) -> long {
        return static_cast<WindowedFile*>(file)->seek(offset, origin) ? 0 : -1;
    };
    functions.zclose_file = [](voidpf, voidpf file) -> int {
        delete static_cast<WindowedFile*>(file);
        return 0;
    };
    functions.zerror_file = [](voidpf, voidpf file) -> int {
        return static_cast<WindowedFile*>(file)->failed() ? 1 : 0;
    };
    return unzOpen2_64(path.c_str(), &functions);
}

bool writeAll(int fd, const char* data, int size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<int>(n);
    }
    return true;
}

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

// Inflates the current entry into a new file at `path`; false, with no file
// left, when it cannot be inflated, its CRC is wrong or it inflates to more
// than `maxBytes` (the size in its header may lie, so the bytes themselves
// are counted). `written` is what it put on disk.
bool copyCurrentEntry(unzFile zip, const std::string& path, std::uint64_t maxBytes,
                      std::uint64_t& written) {
    written = 0;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > maxBytes) {
        return false;
    }
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    // Entries go straight into the unpacking folder, without a temporary
    // file and a sync each: that folder is private to the opening and only
    // becomes a book by the rename of the whole folder, after one sync of
    // everything written.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    std::vector<char> buffer(64 * 1024);
    bool ok = fd >= 0;
    int n = 0;
    while (ok &&
           (n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
        ok = written + static_cast<std::uint64_t>(n) <= maxBytes && writeAll(fd, buffer.data(), n);
        if (ok) written += static_cast<std::uint64_t>(n);
    }
    ok = ok && n == 0;
    ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (!ok && fd >= 0) ::unlink(path.c_str());
    return ok;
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

// `budget` is what the archive may still write; it shrinks by each entry.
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
    std::uint64_t written = 0;
    bool ok = files::createDirectories(std::filesystem::path(*target).parent_path().string()) &&
              copyCurrentEntry(zip, *target, std::min(limits.maxEntryBytes, budget), written);
    // Bytes inflated count even when the entry is refused, so that many
    // entries just over the bound cannot make the work unbounded.
    budget -= written;
    if (!ok) foundation::logWarning("archive entry not unpacked: %s", name->c_str());
    return ok;
}

// What the archive may put on disk in all.
std::uint64_t totalBudget(const std::string& archivePath, const Limits& limits) {
    std::error_code ec;
    std::uint64_t size = std::filesystem::file_size(archivePath, ec);
    if (ec) size = 0;
    std::uint64_t proportional =
        size > limits.maxTotalBytes / std::max<std::uint64_t>(1, limits.maxBytesPerArchiveByte)
            ? limits.maxTotalBytes
            : size * limits.maxBytesPerArchiveByte;
    return std::min(limits.maxTotalBytes, std::max(limits.minProportionalBytes, proportional));
}

}  // namespace

UnzipResult unzipInto(const std::string& archivePath, const std::string& folder,
                      const Limits& limits) {
    Archive zip(openArchive(archivePath), &unzClose);
    if (!zip) return UnzipResult::CannotOpen;
    if (!files::createDirectories(folder)) return UnzipResult::Incomplete;

    bool complete = true;
    std::uint64_t budget = totalBudget(archivePath, limits);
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
