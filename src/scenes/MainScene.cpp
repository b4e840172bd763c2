// The main scene. Objects are named after the fields that refer to them, so
// scripts and tests can find them.
#include "scenes/MainScene.hpp"

#include "platform/Camera.hpp"
#include "platform/Scene.hpp"

namespace accretion {

void buildMainScene(platform::Scene& scene) {
  // The top-down world camera: looks straight down on the plane of the bodies,
  // screen up is world +z and screen right world +x.
  platform::SceneObject& cameraObject = scene.createObject("mainCamera");
  auto& camera = cameraObject.addComponent<platform::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 100.0f;
  camera.nearClipPlane = 0.3f;
  camera.farClipPlane = 2000.0f;
  camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  cameraObject.transform().setPosition({0.0f, 500.0f, 0.0f});
  cameraObject.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
}

}  // namespace accretion
