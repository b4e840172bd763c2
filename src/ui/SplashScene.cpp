// Splash timing.
#include "ui/SplashScene.hpp"

#include "platform/Application.hpp"
#include "platform/core/Scene.hpp"

#include <algorithm>

namespace accretion {

// A timer changes the scene while summed frame times drive the bar separately; after 0.5 s of 2
// its right anchor is at 0.25, and it stops at 1.
void SplashScene::onStart() {
  invoke([this] { LoadNext(); }, kDelaySeconds);
}

void SplashScene::onUpdate() {
  m_elapsed += app().time().deltaTime();
  if (platform::RectTransform* fill = loadingFill.get()) {
    fill->setAnchors({0.0f, 0.0f}, {std::clamp(m_elapsed / kDelaySeconds, 0.0f, 1.0f), 1.0f});
  }
}

void SplashScene::LoadNext() { app().loadScene(scene().buildIndex() + 1); }

}  // namespace accretion
