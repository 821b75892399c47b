#pragma once
// File helpers over POSIX. Every write goes through writeFileAtomically so a
// crash or a full disk never leaves a half-written file where a whole one was.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

namespace foundation::files {

// The whole file, or nothing when it cannot be read (missing, a folder, no access).
std::optional<Bytes> readFile(const std::string& path);
std::optional<std::string> readTextFile(const std::string& path);

// Writes to a temporary file in the same folder, syncs it and renames it over
// the path (AtomicFile.h). On failure the previous file is untouched and no
// temporary file is left behind.
bool writeFileAtomically(const std::string& path, const Bytes& bytes);
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// A rename to the path, or a new entry there, is durable only once the
// folder that holds it is synced: this syncs it.
void syncParentFolder(const std::string& path);

// A file or folder exists at the path (symbolic links are followed).
bool fileExists(const std::string& path);
bool isDirectory(const std::string& path);

// Creates the folder and its missing parents; true when it exists afterwards.
bool createDirectories(const std::string& path);

// Removes a file or a folder with everything in it. A symbolic link is removed
// itself; what it points to is never touched. False when nothing was there or
// something could not be removed.
bool removeItem(const std::string& path);

// Both fail when something already exists at the destination.
bool moveItem(const std::string& from, const std::string& to);
bool copyItem(const std::string& from, const std::string& to);

// Names of the entries of a folder (no "." or ".."), sorted; nothing when the
// folder cannot be read.
std::optional<std::vector<std::string>> contentsOfDirectory(const std::string& path);

std::optional<Date> modificationDate(const std::string& path);
bool setModificationDate(const std::string& path, Date date);

// Joins a relative path that comes from outside data (an archive entry, a
// link in a document, a server id) under a folder. "." and ".." segments and
// repeated slashes are resolved; backslashes count as separators, as archives
// made on other systems use them. Refuses (nothing) anything that would leave
// the folder or name the folder itself, absolute paths, empty paths and NUL
// bytes. The check is on the text of the path: it does not resolve symbolic
// links inside the folder.
std::optional<std::string> confinedPath(const std::string& folder, std::string_view relative);

// Removes, in the folder and every folder below it, the temporary files
// that atomic writes leave behind when the process dies in the middle of one
// (only files named as AtomicFile names them; symbolic links are neither
// followed nor removed). Answers how many were removed.
int removeStrayTemporaryFiles(const std::string& folder);
// The same for the data folders, Documents and Caches: run it at start-up,
// before anything writes there.
int removeStrayTemporaryFilesFromDataFolders();

}  // namespace foundation::files
