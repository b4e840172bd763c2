// Moving the rig, zooming the main camera and switching the time scale.
#include "input/TestCamera.hpp"

#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/core/Scene.hpp"

#include <algorithm>
#include <utility>

namespace accretion {

// Turns the polled input of each update into changes of the rig's position, the main camera's
// field of view and the time scale. Arrow movement gathers in `movement`, which is applied and
// cleared within the same update, so an amount added from outside goes in with the next one. The
// camera comes from a cached lookup, and without a camera the zoom is skipped while moving and
// time keys still work.
void TestCamera::onStart() { movement = platform::Vec3{0.0f}; }

void TestCamera::onUpdate() {
  platform::Runtime& application = app();
  const platform::Input& input = application.input();
  const float step = speed * application.time().unscaledDeltaTime();
  const float horizontal = input.getAxis("Horizontal");
  const float vertical = input.getAxis("Vertical");
  // Just the sign of an axis counts, so 0.2 moves as far as 1.0. The axes add up: holding both
  // gives about 1.41 times `speed` along the diagonal.
  if (horizontal > 0.0f) movement += platform::Vec3{1.0f, 0.0f, 0.0f} * step;
  if (horizontal < 0.0f) movement += platform::Vec3{-1.0f, 0.0f, 0.0f} * step;
  if (vertical > 0.0f) movement += platform::Vec3{0.0f, 1.0f, 0.0f} * step;
  if (vertical < 0.0f) movement += platform::Vec3{0.0f, -1.0f, 0.0f} * step;
  transform().setPosition(transform().position() + movement);
  movement = platform::Vec3{0.0f};

  if (platform::Camera* camera = mainCamera()) {
    const float wheel = input.getAxis("Mouse ScrollWheel");
    if (wheel > 0.0f) camera->fieldOfView -= kFieldOfViewStep;
    if (wheel < 0.0f) camera->fieldOfView += kFieldOfViewStep;
    // The clamp runs without wheel input too, so a camera set to 60 drops to 25 on the first
    // update.
    camera->fieldOfView = std::clamp(camera->fieldOfView, kMinFieldOfView, kMaxFieldOfView);
  }

  const std::pair<platform::Key, float> scales[] = {
      {platform::Key::Alpha1, 0.1f}, {platform::Key::Alpha2, 1.0f}, {platform::Key::Alpha3, 4.0f}, {platform::Key::Alpha4, 10.0f}};
  for (const auto& [key, scale] : scales) {
    // With two of the keys pressed in one frame, the later table entry is set last.
    if (input.getKeyDown(key)) application.time().setTimeScale(scale);
  }
}

platform::Camera* TestCamera::mainCamera() {
  if (platform::Camera* known = m_mainCamera.get()) return known;
  platform::SceneObject* named = scene().findObject("mainCamera");
  platform::Camera* found = named ? named->getComponent<platform::Camera>() : nullptr;
  if (!found) found = scene().findObjectOfType<platform::Camera>();
  m_mainCamera = found;
  return found;
}

void TestCamera::MoveX(int) {}
void TestCamera::MoveY(int) {}
void TestCamera::handleZoom() {}

void TestCamera::describe(nlohmann::json& out) const {
  out["speed"] = platform::jsonValue(speed);
  out["movement"] = platform::jsonValue(movement);
}

}  // namespace accretion
