#pragma once
// The folder of every stored file: the sandbox home's "Documents".

#include <string>

// Neither checks nor creates the folder.
std::string documentsFolderPath();
