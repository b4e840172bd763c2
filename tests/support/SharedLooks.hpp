// The game's looks for every application a test process creates.
//
// One library per process, as in the executable: a look depends only on the
// seed and its name, and making them all takes about a third of a second, which
// hundreds of fixtures would otherwise pay again and again. The library keeps
// nothing a run could change, so sharing it carries no state between tests.
#pragma once

#include "appearance/looks/ProceduralLooks.hpp"

#include <memory>

namespace testing_support {

const std::shared_ptr<accretion::ProceduralLooks>& sharedLooks();

}  // namespace testing_support
