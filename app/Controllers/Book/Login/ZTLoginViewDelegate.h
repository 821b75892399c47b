#pragma once
// What the sign-in, registration and social-network screens tell the screen
// that opened them, once they have closed themselves. Nothing is said when
// the user cancels.

#include <memory>

#include "app/DataProvider/ZTUser.h"

class ZTLoginViewDelegate {
  public:
    virtual ~ZTLoginViewDelegate() = default;
    virtual void didLogin(const std::shared_ptr<ZTUser>&) {}
    virtual void didRegister(const std::shared_ptr<ZTUser>&) {}
};
