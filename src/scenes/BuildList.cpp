// Scene order of the game.
#include "scenes/BuildList.hpp"

#include "scenes/MainScene.hpp"
#include "scenes/SplashSceneBuilder.hpp"

namespace accretion {

std::vector<platform::SceneEntry> gameBuildList() {
  return {
      {"splash", buildSplashScene},
      {"main", buildMainScene},
  };
}

}  // namespace accretion
