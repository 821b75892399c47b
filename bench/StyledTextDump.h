#pragma once
// A text form of styled text that two builds can compare byte for byte: the
// characters, then every run with all its attributes, its paragraph style
// and its attachment. Shared objects (paragraph styles, text blocks, tables,
// keep-together groups) are numbered in order of first use within each
// string, so that which runs share one object is compared too.

#include <map>
#include <string>

#include "platform/text/AttributedString.h"

class StyledTextDump {
  public:
    // File paths of attachments are written relative to `home` (the
    // sandbox, which differs from run to run).
    explicit StyledTextDump(std::string home) : home_(std::move(home)) {}

    // Appends the dump of one string.
    void add(const text::AttributedString& string, std::string& out);

  private:
    std::string relative(const std::string& path) const;
    std::size_t idOf(const void* object);

    std::string home_;
    std::map<const void*, std::size_t> ids_;
};
