#pragma once
// The stand-in of the web service on 127.0.0.1, shared by the tests of one
// program: started on a free port the first time a test asks for it, stopped
// when the program ends.

#include <initializer_list>
#include <string>
#include <vector>

#include "tools/service/Service.h"

namespace testsupport {

service::Service& standInService();

// True when the shared HTTP queue has nothing running or waiting.
bool networkIdle();

// For one test: the stand-in with no behaviour, no request and no user,
// comment, shelf or feedback left from an earlier test, and the host
// variables pointing at it; at the end, stalled replies released and the
// variables removed.
class StandInScope {
  public:
    explicit StandInScope(std::initializer_list<const char*> hostVariables);
    ~StandInScope();
    StandInScope(const StandInScope&) = delete;
    StandInScope& operator=(const StandInScope&) = delete;

  private:
    std::vector<std::string> variables_;
};

}  // namespace testsupport
