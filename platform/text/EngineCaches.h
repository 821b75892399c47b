#pragma once
// Every cache of the text engine, in one list: what it keeps, where it lives
// (the process, a thread, a Pango object, a layouter), what it is keyed on,
// what bounds it and how it is cleared. Each answers exactly what the
// uncached path would, so clearing any of them changes nothing but speed.
//
// Those that live with a Pango font map (fontsets, and what is kept on fonts
// and fontsets) go with the font map: dropping the font system's idle
// contexts clears them.

#include <cstddef>
#include <vector>

namespace text {

struct EngineCache {
    const char* name;
    const char* scope;
    const char* keyedOn;
    const char* bound;
    const char* clearedBy;
    // Entries kept now, where they can be counted from outside; else null.
    std::size_t (*entries)();
};

const std::vector<EngineCache>& engineCaches();

// Clears every cache that can be cleared from outside its owner: the shaped
// runs, fontconfig's kept answers, and the idle font maps with all that is
// kept on them. Threads laying text out meanwhile go on unharmed.
void clearEngineCaches();

}  // namespace text
