// Per-frame pointer events and the nearest-hit ray query.
#include "input/InputManager.hpp"

#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/core/Layers.hpp"

namespace accretion {

using platform::Input;

void InputManager::onCreate() {
  if (platform::Camera* camera = inputCamera.get()) cameraTransform = camera->transform();
}

float InputManager::now() const { return static_cast<float>(app().time().realtimeSinceStartup()); }

bool InputManager::isOneTouchThisFrame() const { return app().input().touchCount() < 2; }

// A list passed in replaces touchableLayer outright, even when it is empty; only an absent one
// falls back to it. The result is null without a camera or a hit, and hitOut is then left cleared.
platform::Transform* InputManager::getFirstTouchedObject(platform::RaycastHit& hitOut, platform::Vec3 screenPosition,
                                                         const std::optional<std::vector<std::string>>& layers) {
  const std::vector<std::string>& names = layers ? *layers : touchableLayer;
  hitOut = {};
  platform::Camera* camera = inputCamera.get();
  if (!camera) return nullptr;
  ray = camera->screenPointToRay(screenPosition);
  const uint32_t mask = platform::layers::getMask(names);
  app().physics().raycastAll(ray, platform::kFloatMax, mask, hits);
  if (hits.empty()) return nullptr;
  minDistance = platform::kFloatMax;
  for (const platform::RaycastHit& candidate : hits) {
    // The scan does not rely on the order of the hits. The strict comparison keeps the first of
    // equals: distances 5, 2, 2 select the second entry.
    if (minDistance > candidate.distance) {
      closerHit = candidate;
      minDistance = candidate.distance;
    }
  }
  hitOut = closerHit;
  return hitOut.transform();
}

InputArgs& InputManager::GetTouchInfo() {
  currentTransform = getFirstTouchedObject(hit, app().input().mousePosition());
  // Starting from a blank record keeps the sender, pinch distance or delta of an earlier event
  // from leaking into this one, so callers fill in their extra fields after this call.
  args = InputArgs{};
  if (platform::SceneObject* object = hit.gameObject()) {
    args.hitPoint = hit.point;
    args.sender = object;
  }
  return args;
}

bool InputManager::DetectPinch() {
  const Input& input = app().input();
  if (input.touchCount() < 2) return false;
  touch0 = input.touch(0).position;
  touch1 = input.touch(1).position;
  distance = glm::distance(touch0, touch1);
  // Two fingers count as a pinch only once the press has lasted longer than the offset: pressed at
  // 10.0 with 0.2, at 10.1 it is false, at 10.3 true.
  return now() - timeStartedTouching > timeOffsetForPinch;
}

void InputManager::onUpdate() {
  const Input& input = app().input();
  if (input.getMouseButtonDown(0)) timeStartedTouching = now();
  // With no press running, the huge start time makes the elapsed time negative, so neither the
  // pinch nor the drag threshold can pass.
  if (input.getMouseButtonUp(0)) timeStartedTouching = platform::kFloatMax;

  isPinching = DetectPinch();
  // The first pinching frame raises OnPinchDown and then OnPinch; the frame that ends it raises
  // OnPinchUp alone of the three.
  if (!wasPinching && isPinching) {
    OnPinchDown.raise(&GetTouchInfo());
  } else if (wasPinching && !isPinching) {
    OnPinchUp.raise(&GetTouchInfo());
  }
  wasPinching = isPinching;
  if (isPinching) {
    InputArgs& record = GetTouchInfo();
    record.pinchDistance = distance;
    OnPinch.raise(&record);
  }

  // Zero touches also pass, which lets a plain mouse through.
  if (isOneTouchThisFrame()) {
    if (now() - timeStartedTouching > timeOffsetForDrag && !isPinching) {
      InputArgs& record = GetTouchInfo();
      record.deltaPosition = input.mousePosition() - positionOnLastFrame;
      OnDrag.raise(&record);
    }
    if (input.getMouseButtonDown(0)) {
      OnTapDown.raise(&GetTouchInfo());
    } else if (input.getMouseButtonUp(0)) {
      OnTapUp.raise(&GetTouchInfo());
    } else if (input.getMouseButton(0)) {
      OnTap.raise(&GetTouchInfo());
    }
    if (input.getMouseButtonDown(1)) {
      OnRightTapDown.raise(&GetTouchInfo());
    } else if (input.getMouseButtonUp(1)) {
      OnRightTapUp.raise(&GetTouchInfo());
    } else if (input.getMouseButton(1)) {
      OnRightTap.raise(&GetTouchInfo());
    }
  }
  // Updated after the drag event has used the old value, and also during a pinch, so a drag
  // resumed with one finger does not jump.
  if (input.getMouseButtonDown(0) || input.getMouseButton(0) || input.getMouseButtonUp(0)) {
    positionOnLastFrame = input.mousePosition();
  }
}

void InputManager::describe(nlohmann::json& out) const {
  out["isPinching"] = isPinching;
  out["timeStartedTouching"] = platform::jsonValue(timeStartedTouching);
  out["touchableLayer"] = touchableLayer;
}

}  // namespace accretion
