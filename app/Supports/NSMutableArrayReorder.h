#pragma once
// The same reordering operations under their other category name.

#include "app/Supports/NSMutableArrayShuffle.h"

namespace NSMutableArrayReorder {

using NSMutableArrayShuffle::reverse;
using NSMutableArrayShuffle::shuffle;

}  // namespace NSMutableArrayReorder
