#pragma once
// The texts of the reader's note, search and web screens, looked up by key
// in the application's strings; a key without a text gives "".

#include <string>
#include <string_view>
#include <vector>

std::string ZTReaderString(std::string_view key);

// Fills a format's "%@" and "%d" places in order with the given texts.
std::string ZTReaderFormat(std::string_view format, const std::vector<std::string>& arguments);
