// The build list of scenes: "splash" (index 0), then "main" (index 1).
#pragma once

#include "platform/Application.hpp"

#include <vector>

namespace accretion {

std::vector<platform::SceneEntry> gameBuildList();

}  // namespace accretion
