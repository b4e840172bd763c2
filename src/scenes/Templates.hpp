// Object templates of the main scene: the body, its map icon, the ring set,
// the cloud shell, the rocks of the asteroid band and the effects.
#pragma once

#include "platform/core/Template.hpp"

#include <cstdint>

namespace accretion {

struct SceneAssets;

platform::ObjectTemplate bodyTemplate(const SceneAssets& assets);
platform::ObjectTemplate ringsTemplate(const SceneAssets& assets);
platform::ObjectTemplate cloudsTemplate(const SceneAssets& assets);
platform::ObjectTemplate rockTemplate(const SceneAssets& assets, uint32_t seed);
// A particle effect of the data ("explosion"), or an empty template.
platform::ObjectTemplate effectTemplate(const SceneAssets& assets, std::string_view name);

}  // namespace accretion
