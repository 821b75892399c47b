#pragma once
// An exclusive lock on a file that lasts as long as the object (or the
// process): a second holder, in this process or another, is refused until
// the first lets go. The lock goes with the process when it dies, so a
// crash never leaves it behind.
//
//   foundation::ProcessLock lock(Sandbox::home() + "/.lock");
//   if (!lock.isHeld()) { ... another copy runs on this folder ... }

#include <string>

namespace foundation {

class ProcessLock {
  public:
    // Creates the file (and its folder) when missing, then tries once.
    explicit ProcessLock(const std::string& path);
    ~ProcessLock();
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

    bool isHeld() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace foundation
