#pragma once
// An application class that stores itself in keyed archives.
//
//   class ZTTag : public foundation::Coding {
//   public:
//       explicit ZTTag(foundation::KeyedUnarchiver& coder)
//           : count_(coder.decodeInt("count")) { ... }
//       std::string className() const override { return "ZTTag"; }
//       void encodeWithCoder(foundation::KeyedArchiver& coder) const override {
//           coder.encodeInt("count", count_); ...
//       }
//   };
//   foundation::KeyedUnarchiver::registerClass<ZTTag>("ZTTag");
//
// The archiver asks the object for its class name and lets it write its
// keys; the unarchiver builds it with the factory registered under that name.

#include <string>

namespace foundation {

class KeyedArchiver;

class Coding {
  public:
    virtual ~Coding() = default;
    virtual std::string className() const = 0;
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
};

}  // namespace foundation
