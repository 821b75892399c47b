/*
 * Takes an exclusive, non-blocking flock on a file it creates when missing, and keeps the
 * descriptor open for the object's lifetime. fd_ stays -1 when opening or locking fails.
 */
#include "platform/foundation/ProcessLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace foundation {

ProcessLock::ProcessLock(const std::string& path) : path_(path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // LOCK_NB makes an already-held lock fail at once instead of waiting. The descriptor is then
    // closed, so only a successful lock keeps one.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

ProcessLock::~ProcessLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace foundation
