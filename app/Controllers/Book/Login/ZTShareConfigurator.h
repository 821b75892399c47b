#pragma once
// The application's answers to the sharing kit's settings: its name and
// address, the service keys (build settings) and the kit's look and
// behaviour. Every answer is a constant.

#include <string>

#include "platform/ui/SharingKit.h"

class ZTShareConfigurator : public ui::SharingKitConfiguration {
  public:
    foundation::Value setting(const std::string& name) const override;
};
