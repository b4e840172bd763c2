// Pull of a body on the others, and its speed cap.
#include "simulation/GravityForce.hpp"

#include "appearance/GridWarpForce.hpp"
#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/WarpGrid.hpp"
#include "simulation/GravityManager.hpp"

#include <cmath>

namespace accretion {

using platform::Vec3;

// The result is an acceleration of g1: G * massB * min(massA, massB) / r^2. With massA 100, massB
// 400 and distance 10, relation is 1 and the pull about 5.07. Swapped, relation is 0.25 and the
// pull about 1.27, so mass times acceleration is equal both ways.
Vec3 GravityForce::getGravitationalForce(GravityForce& g1, GravityForce& g2) {
  const float massA = g1.myRigidbody->mass();
  const float massB = g2.myRigidbody->mass();
  g2.relation = std::min(massB / massA, 1.0f);
  g2.forceVector = g1.myTransform->position() - g2.myTransform->position();
  const float squared = glm::dot(g2.forceVector, g2.forceVector);
  if (squared == 0.0f) return Vec3{0.0f};
  // forceVector points from g2 to g1, so the minus sign turns the pull towards g2.
  return -(gravConstant * (massA * massB * g2.relation / squared)) * (g2.forceVector / std::sqrt(squared));
}

void GravityForce::onStart() {
  if (GridWarpForce* push = gridWarpForce.get()) push->m_WarpGrid = platform::WarpGrid::findInstance(scene());
  // Squared once here so that onUpdate compares squares and needs a root only when it caps: 1000
  // becomes 1000000, which describe() then reports.
  maxVelocity *= maxVelocity;
  setCountedFlag(m_hasStarted, true);
}

void GravityForce::pullEveryListedBody(std::span<const platform::Ref<GravityForce>> listed) {
  for (const auto& entry : listed) {
    GravityForce* pulled = entry.get();
    // A listed reference may no longer resolve, and a body must not pull itself.
    if (!pulled || pulled == this || !pulled->myRigidbody || !pulled->myTransform) continue;
    pulled->myRigidbody->addForce(getGravitationalForce(*pulled, *this), platform::ForceMode::Acceleration);
  }
}

void GravityForce::onUpdate() {
  platform::Rigidbody* body = myRigidbody.get();
  if (!body) return;
  const Vec3 velocity = body->velocity();
  if (glm::dot(velocity, velocity) > maxVelocity) {
    body->setVelocity(platform::withLength(velocity, std::sqrt(maxVelocity)));
  }
}

void GravityForce::describe(nlohmann::json& out) const {
  out["isDestroyed"] = m_isDestroyed;
  out["maxVelocity"] = platform::jsonValue(maxVelocity);
  if (const platform::Rigidbody* body = myRigidbody.get()) {
    out["mass"] = platform::jsonValue(body->mass());
    out["velocity"] = platform::jsonValue(body->velocity());
  }
}

}  // namespace accretion
