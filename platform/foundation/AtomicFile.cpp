/*
 * Writes a file through a hidden temporary file beside it, made by mkostemp. The temporary file is
 * renamed over the destination only after it has been written, given mode 0644, synced and closed.
 * Each step refuses to run out of order, and a failed step or a dropped object removes the
 * temporary file.
 */
#include "platform/foundation/AtomicFile.h"

#include "platform/foundation/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace foundation::files {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = ".tmp-";
// mkstemp replaces exactly these six letters.
constexpr std::string_view kUnique = "XXXXXX";

// For "/d/book.plist" the template is "/d/.book.plist.tmp-XXXXXX", in the same folder, so the
// rename stays on one file system.
std::string temporaryTemplate(const std::string& path) {
    fs::path p(path);
    return (p.parent_path() / ("." + p.filename().string() + std::string(kMarker) +
                               std::string(kUnique)))
        .string();
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    temp_ = temporaryTemplate(path_);
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    // On failure temp_ is cleared, so discard never unlinks the unfilled template.
    if (fd_ < 0) {
        temp_.clear();
        return;
    }
}

AtomicFile::~AtomicFile() {
    if (!committed_) discard();
}

bool AtomicFile::write(const void* data, std::size_t size) {
    if (fd_ < 0 || finished_) return false;
    const char* bytes = static_cast<const char*>(data);
    // Loops because write may take fewer bytes than asked. A failure other than EINTR marks the
    // file failed, and finishWriting then refuses it.
    while (size > 0) {
        ssize_t n = ::write(fd_, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFile::truncate() {
    if (fd_ < 0 || finished_) return false;
    // Success also clears an earlier write failure.
    failed_ = ::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0;
    return !failed_;
}

bool AtomicFile::finishWriting() {
    if (fd_ < 0 || finished_) return false;
    // mkostemp makes files 0600. The data is synced before the close, and the close runs even when
    // an earlier step failed.
    bool ok = !failed_ && ::fchmod(fd_, 0644) == 0 && ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    finished_ = ok;
    if (!ok) discard();
    return ok;
}

bool AtomicFile::commit() {
    if (!finished_ || committed_ || temp_.empty()) {
        discard();
        return false;
    }
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        discard();
        return false;
    }
    committed_ = true;
    temp_.clear();
    syncParentFolder(path_);
    return true;
}

void AtomicFile::discard() {
    closeFile();
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    finished_ = false;
}

void AtomicFile::closeFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool AtomicFile::isTemporaryName(std::string_view name) {
    const std::size_t tail = kMarker.size() + kUnique.size();
    // At least 13 characters: a leading dot, one name character, ".tmp-" and six letters or
    // digits.
    if (name.size() < 1 + 1 + tail || name.front() != '.') return false;
    if (name.substr(name.size() - tail, kMarker.size()) != kMarker) return false;
    for (char c : name.substr(name.size() - kUnique.size())) {
        bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) return false;
    }
    return true;
}

}  // namespace foundation::files
