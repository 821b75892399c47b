// The standard headers most of the project's sources include, parsed once
// per library instead of once per source (cmake/ZtTargets.cmake). Only
// headers that never change with the project belong here: a project header
// would rebuild every source of every library whenever it changed.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>
