// Builder of the splash scene.
#pragma once

namespace platform {
class Scene;
}

namespace accretion {

void buildSplashScene(platform::Scene& scene);

}  // namespace accretion
