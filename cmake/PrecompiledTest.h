// The test programs' precompiled header: the standard headers and
// GoogleTest with GoogleMock, which together take longer to parse than most
// test sources take to compile (cmake/ZtTargets.cmake).
#pragma once

#include "cmake/Precompiled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
