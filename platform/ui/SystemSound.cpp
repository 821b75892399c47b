/*
 * Keeps a process-lifetime registry of sound ids mapped to file paths, plus a log of the paths
 * played. Ids count up from 1 and are not handed out again after dispose or reset. Playing an
 * unknown or disposed id records nothing.
 */
#include "platform/ui/SystemSound.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/foundation/Log.h"

namespace ui {

namespace {

struct Sounds {
    std::map<unsigned, std::string> files;
    std::vector<std::string> played;
    unsigned next = 1;
};

Sounds& sounds() {
    // Allocated on first use and never deleted.
    static Sounds* s = new Sounds;
    return *s;
}

}  // namespace

std::optional<unsigned> SystemSound::create(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        foundation::logWarning("ui: no sound file at %s", path.c_str());
        return std::nullopt;
    }
    auto& s = sounds();
    s.files[s.next] = path;
    return s.next++;
}

void SystemSound::play(unsigned id) {
    auto& s = sounds();
    if (auto it = s.files.find(id); it != s.files.end()) s.played.push_back(it->second);
}

void SystemSound::dispose(unsigned id) {
    sounds().files.erase(id);
}

// Returns a copy, so later plays do not change what the caller holds.
std::vector<std::string> SystemSound::played() {
    return sounds().played;
}

void SystemSound::reset() {
    auto& s = sounds();
    s.files.clear();
    s.played.clear();
}

}  // namespace ui
