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

#include <string>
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
    // Why it is not wanted, where it is not.
    std::string (*notWantedBecause)();
};

const std::vector<LibraryHook>& libraryHooks();

// Says in the log what there is to know of them, once a process: a warning
// for each that is wanted and not in effect, which is a fault; and where
// some are not wanted, which is as intended, one line at info level that
// says which and why.
void logLibraryHooks();
void logLibraryHooks(const std::vector<LibraryHook>& hooks);

// False where the environment switches every hook off (ZT_LIBRARY_HOOKS=off),
// to compare with them off: a hook only saves time, so the program is as
// correct without it.
bool libraryHooksWanted();

}  // namespace graphics
