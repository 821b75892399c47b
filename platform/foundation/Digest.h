#pragma once
// MD5 digests as lower-case hexadecimal text. MD5 names files and signs
// requests here; it is never used to protect anything.

#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace foundation {

std::string md5Hex(std::string_view bytes);
std::string md5Hex(const Bytes& bytes);

// For input that arrives in pieces (a file read in chunks).
class Md5 {
  public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    void update(std::string_view bytes);
    // The digest of everything given so far; the object is spent afterwards.
    std::string hexDigest();

  private:
    struct State;
    State* state_;
};

}  // namespace foundation
