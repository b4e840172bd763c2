// Splash timing.
#include "ui/SplashScene.hpp"

#include "platform/Application.hpp"
#include "platform/core/Scene.hpp"

namespace accretion {

void SplashScene::onStart() {
  invoke([this] { LoadNext(); }, kDelaySeconds);
}

void SplashScene::LoadNext() { app().loadScene(scene().buildIndex() + 1); }

}  // namespace accretion
