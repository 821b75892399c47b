#pragma once
// What every fuzz target shares: a quiet log, the tests' font set, and a
// scratch home folder of its own (removed at exit), so that inputs which
// write files write them nowhere else.

#include <string>

namespace fuzzsupport {

// Once per process, before any font is asked for: silences the log below
// errors, points fontconfig at tests/fonts.conf and makes the scratch home
// the sandbox's home. Returns the home folder.
const std::string& setUp();

// Empties the scratch home between inputs.
void clearHome();

}  // namespace fuzzsupport
