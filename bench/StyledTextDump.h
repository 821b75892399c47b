#pragma once
// A text form of styled text that two builds can compare byte for byte: the
// characters, then every run with all its attributes, its paragraph style
// and its attachment. Shared objects (paragraph styles, text blocks, tables,
// keep-together groups) are numbered in order of first use, so that which
// runs share one object is compared too.

#include <map>
#include <string>

#include "platform/text/AttributedString.h"

class StyledTextDump {
  public:
    // Appends the dump of one string; numbering goes on across calls.
    void add(const text::AttributedString& string, std::string& out);

  private:
    std::size_t idOf(const void* object);

    std::map<const void*, std::size_t> ids_;
};
