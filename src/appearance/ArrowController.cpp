// Arrow placement, roll, stretch and tint.
#include "appearance/ArrowController.hpp"

#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/core/Transform.hpp"

namespace accretion {

using platform::Vec3;

// Stores an arrow's two ends and shapes the arrow from them once the frame's updates are done.
// SetVector only records the points and their difference; onAfterUpdate then moves, rolls and
// scales the parts and passes the squared length on for the tint.
void ArrowController::SetVector(Vec3 from, Vec3 to) {
  origin = from + platform::kForward;
  end = to + platform::kForward;
  direction = end - origin;
}

float ArrowController::FullAngle(Vec3 v, Vec3 reference) {
  const Vec3 axis = glm::cross(platform::kForward, reference);
  const float angle = platform::angleBetween(v, reference);
  // The sign tells on which side of the reference v lies; a v exactly opposite has a zero dot
  // product and gives +180.
  return glm::dot(v, axis) >= 0.0f ? angle : -angle;
}

void ArrowController::CalculateColor(float squaredLength) {
  for (const auto& sprite : sprites) {
    if (platform::SpriteRenderer* renderer = sprite.get()) {
      // A squared length of 540 on a screen 1080 high samples the gradient at 0.5.
      renderer->color = colors.evaluate(squaredLength / static_cast<float>(app().screenHeight()));
    }
  }
}

void ArrowController::onAfterUpdate() {
  platform::Transform& root = transform();
  root.setPosition(origin);
  if (platform::Transform* head = arrowHead.get()) head->setPosition(end);
  const float length = glm::length(direction);
  // A zero drag has no direction to measure, so the root keeps its last roll.
  if (glm::dot(direction, direction) > 0.0f) {
    const Vec3 angles = root.eulerAngles();
    root.setEulerAngles({angles.x, angles.y, FullAngle(direction, {-1.0f, 0.0f, 0.0f})});
  }
  if (platform::Transform* body = arrowBody.get()) {
    // Dividing by the root's x scale cancels what the body inherits from it. Thickness is half the
    // length, held between 0.2 and the z scale: with z at 1, a length of 1 gives 0.5 and a length
    // of 4 gives 1.
    const Vec3 scale = body->localScale();
    body->setLocalScale({length * (-12.5f / root.localScale().x), platform::clampMinFirst(length * 0.5f, 0.2f, scale.z), scale.z});
  }
  if (platform::Transform* head = arrowHead.get()) {
    const Vec3 scale = head->localScale();
    head->setLocalScale({scale.x, platform::clampMinFirst(length * 0.5f, 0.2f, scale.z), scale.z});
  }
  CalculateColor(glm::dot(direction, direction));
}

void ArrowController::describe(nlohmann::json& out) const {
  out["origin"] = platform::jsonValue(origin);
  out["end"] = platform::jsonValue(end);
  out["direction"] = platform::jsonValue(direction);
}

}  // namespace accretion
