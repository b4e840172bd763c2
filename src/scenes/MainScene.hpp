// Builder of the main scene: the sandbox itself.
#pragma once

namespace platform {
class Scene;
}

namespace accretion {

void buildMainScene(platform::Scene& scene);

}  // namespace accretion
