#pragma once
// A switch that carries the user-defaults key of the setting it shows, so
// one handler can store any switch's state under its key.

#include <string>

#include "platform/ui/Switch.h"

namespace ui {

class KeyedSwitch : public Switch {
  public:
    explicit KeyedSwitch(const Rect& frame = {}, std::string key = {})
        : Switch(frame), key_(std::move(key)) {}

    const std::string& key() const { return key_; }
    void setKey(const std::string& key) { key_ = key; }

    std::string typeName() const override { return "KeyedSwitch"; }

  private:
    std::string key_;
};

}  // namespace ui
