#pragma once
// Short sounds by file, as the platform's system sounds. There is no sound
// output here: a sound is registered when its file exists, and playing it
// is recorded (the list tests read). Main thread only.

#include <optional>
#include <string>
#include <vector>

namespace ui {

class SystemSound {
  public:
    // An id for the file, or nothing when it does not exist.
    static std::optional<unsigned> create(const std::string& path);
    static void play(unsigned id);
    static void dispose(unsigned id);
    // The files played so far, in order.
    static std::vector<std::string> played();
    static void reset();
};

}  // namespace ui
