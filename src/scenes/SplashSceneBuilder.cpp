// The splash scene: a camera and the component that moves on after two seconds.
#include "scenes/SplashSceneBuilder.hpp"

#include "platform/render/Camera.hpp"
#include "platform/core/Scene.hpp"
#include "ui/SplashScene.hpp"

namespace accretion {

void buildSplashScene(platform::Scene& scene) {
  platform::SceneObject& cameraObject = scene.createObject("splashCamera");
  auto& camera = cameraObject.addComponent<platform::Camera>();
  camera.orthographic = true;
  camera.backgroundColor = {0.02f, 0.02f, 0.05f, 1.0f};
  cameraObject.transform().setPosition({0.0f, 0.0f, -10.0f});

  scene.createObject("splash").addComponent<SplashScene>();
}

}  // namespace accretion
