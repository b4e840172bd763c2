// The build list of scenes: "splash" (index 0), then "main" (index 1).
#pragma once

#include "platform/Application.hpp"

#include <memory>
#include <vector>

namespace accretion {

struct SceneAssets;

std::vector<platform::SceneEntry> gameBuildList(std::shared_ptr<const SceneAssets> assets);

}  // namespace accretion
