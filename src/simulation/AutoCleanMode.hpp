// Which body the automatic clean-up removes when the registry is full.
#pragma once

#include <cstdint>

namespace accretion {

enum class AutoCleanMode : int32_t {
  Smaller = 0,  // the registered body with the smallest mass
  First = 1,    // the earliest registered body that still exists
  Last = 2,     // the latest registered body that still exists
};

}  // namespace accretion
