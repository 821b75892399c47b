#pragma once
// Every function of a system library that this program defines in place of
// the library's own, so that the libraries' calls reach the program's
// version. Each checks at run time that the library is a release it was
// tested against, and otherwise passes its calls to the library's own. A
// hook only makes the program faster: nothing correct rests on one.
//
// They live in a library of their own that every program takes whole, so
// that they cannot drop out of a program because nothing in it calls them:
// the libraries find them by name when the program starts.

#include <vector>

namespace graphics {

struct LibraryHook {
    const char* function;
    const char* library;
    // Whether the program's definition is the one called, and does what it
    // is there for.
    bool (*inEffect)();
    // Whether it is to be in effect: the library is a release it was tested
    // with, and the hooks are not switched off.
    bool (*wanted)();
};

const std::vector<LibraryHook>& libraryHooks();

// Says in the log which of them are not in effect.
void logLibraryHooks();

// False where the environment switches every hook off (ZT_LIBRARY_HOOKS=off),
// to compare with them off: a hook only saves time, so the program is as
// correct without it.
bool libraryHooksWanted();

}  // namespace graphics
