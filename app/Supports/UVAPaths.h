#pragma once
// Paths of files in the bundle, Documents and Caches. An empty file name or
// folder means "not given". Nothing is checked or created.

#include <string>
#include <string_view>

std::string UVAPathInBundle(std::string_view fileName = {}, std::string_view folder = {});
std::string UVAPathInDocuments(std::string_view fileName = {}, std::string_view folder = {});
std::string UVAPathInCaches(std::string_view fileName = {}, std::string_view folder = {});

// A file or folder exists at the path; NO without a path.
bool UVAFileExists(std::string_view path = {});
