// Scene order of the game.
#include "scenes/BuildList.hpp"

#include "scenes/MainScene.hpp"
#include "scenes/SceneAssets.hpp"
#include "scenes/SplashSceneBuilder.hpp"

namespace accretion {

// The "main" entry's lambda holds its own share of the assets, so they live at least as long as
// that entry.
std::vector<platform::SceneEntry> gameBuildList(std::shared_ptr<const SceneAssets> assets) {
  return {
      {"splash", buildSplashScene},
      {"main", [assets](platform::Scene& scene) { buildMainScene(scene, *assets); }},
  };
}

}  // namespace accretion
