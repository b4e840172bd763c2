// Builder of the main scene: the sandbox itself.
#pragma once

namespace platform {
class Scene;
}

namespace accretion {

struct SceneAssets;

void buildMainScene(platform::Scene& scene, const SceneAssets& assets);

}  // namespace accretion
