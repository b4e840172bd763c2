// Where raw pointer input becomes the sandbox's pointer events: presses, holds
// and releases of both buttons, the start, continuation and end of a
// two-finger pinch, and drags of the primary pointer; each event carries a
// fresh InputArgs telling what lies under the pointer (the manager's `args`,
// rebuilt for every event: a handler that keeps a record copies it). Also
// owns the ray query that every part uses to find what is under a screen point.
#pragma once

#include "foundation/InputArgs.hpp"
#include "foundation/SceneSingleton.hpp"
#include "platform/render/Camera.hpp"
#include "platform/core/Event.hpp"
#include "platform/physics/Physics.hpp"

#include <optional>
#include <string>
#include <vector>

namespace accretion {

class InputManager final : public SceneSingleton<InputManager> {
  ACCRETION_COMPONENT(InputManager)

 public:
  using PointerEvent = platform::Event<const InputArgs*>;

  platform::Ref<platform::Camera> inputCamera;
  platform::Ref<platform::Transform> cameraTransform;
  std::vector<std::string> touchableLayer;
  PointerEvent OnTapDown, OnTapUp, OnTap, OnRightTapDown, OnRightTapUp, OnRightTap, OnPinch, OnPinchDown, OnPinchUp,
      OnDrag;
  bool wasPinching = false;
  bool isPinching = false;
  platform::Ref<platform::Transform> currentTransform;
  platform::Ray ray;
  std::vector<platform::RaycastHit> hits;
  float minDistance = 0.0f;
  platform::RaycastHit hit;
  platform::RaycastHit closerHit;
  InputArgs args;
  float timeStartedTouching = platform::kFloatMax;
  platform::Vec3 positionOnLastFrame{0.0f};
  float timeOffsetForPinch = 0.2f;
  float timeOffsetForDrag = 0.2f;
  platform::Vec2 touch0{0.0f};
  platform::Vec2 touch1{0.0f};
  float distance = 0.0f;

  bool IsPinching() const { return isPinching; }
  // Nearest object under a screen point on the named layers (touchableLayer
  // when none are given); `hitOut` receives the hit, cleared when nothing is hit.
  platform::Transform* getFirstTouchedObject(platform::RaycastHit& hitOut, platform::Vec3 screenPosition,
                                             const std::optional<std::vector<std::string>>& layers = std::nullopt);

  void describe(nlohmann::json& out) const override;

 protected:
  void onCreate() override;
  void onUpdate() override;

 private:
  // Builds the record for the current pointer position (GetTouchInfo).
  InputArgs& GetTouchInfo();
  bool DetectPinch();
  bool isOneTouchThisFrame() const;
  float now() const;
};

}  // namespace accretion
