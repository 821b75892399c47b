#pragma once
// A file written piece by piece into a hidden temporary file beside its
// destination, which replaces the destination only when committed: a reader
// of the destination sees the old file or the whole new one, never a part.
//
//   foundation::files::AtomicFile file(path);
//   if (!file.isOpen()) ...;
//   file.write(piece.data(), piece.size());        // as often as needed
//   file.finishWriting() && file.commit();          // synced, then renamed over path
//   // dropped without commit(): the temporary file is removed
//
// A crash leaves at worst the temporary file, named ".<name>.tmp-XXXXXX";
// removeStrayTemporaryFiles (Files.h) clears those at the next start.
// One object is used by one thread at a time; it may move between threads.

#include <cstddef>
#include <string>
#include <string_view>

namespace foundation::files {

class AtomicFile {
  public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The temporary file could be made (the folder exists and is writable).
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    const std::string& temporaryPath() const { return temp_; }

    bool write(const void* data, std::size_t size);
    // Empties the temporary file, to write it again from the start.
    bool truncate();
    // Syncs and closes the temporary file; nothing can be written afterwards.
    bool finishWriting();
    // Renames the finished temporary file over the destination and syncs the
    // folder. False (and the temporary file removed) when that fails or when
    // writing was not finished.
    bool commit();
    // Removes the temporary file; the destination stays as it was.
    void discard();
    bool committed() const { return committed_; }

    // A name this class gives its temporary files.
    static bool isTemporaryName(std::string_view name);

  private:
    void closeFile();

    std::string path_;
    std::string temp_;
    int fd_ = -1;
    bool finished_ = false;
    bool committed_ = false;
    bool failed_ = false;
};

}  // namespace foundation::files
