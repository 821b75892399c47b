#pragma once
// The folder of every stored file: the sandbox home's "Documents".

#include <string>

// Neither checks nor creates the folder.
std::string documentsFolderPath();

// Moves an unreadable stored file out of the way, to the first free
// "<name>.unreadable[-n]" beside it, so that the next save cannot overwrite
// what may still be recovered by hand; `what` names the file in the log.
// False when it cannot be moved.
bool keepUnreadableAside(const std::string& path, const char* what);
