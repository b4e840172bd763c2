// The component that makes a scene object a body: in each physics step an
// enabled body pulls every other registered body towards itself, and once per
// frame it caps its own speed. Bodies lighter than 50 have it disabled: they
// pull nothing and are not capped, but are still pulled, collide and merge.
//
// The pulls of all registered bodies are computed together, once per physics
// step, by the first body whose step runs (see GravityManager::ApplyGravity):
// the result is the same as each body walking the list on its own, but shares
// the work of each pair. A body that is not in the list is left out of that
// pass, so it walks the list itself.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Physics.hpp"

namespace accretion {

class GridWarpForce;
class ObjectData;
class WorldSkin;

class GravityForce final : public platform::Component {
  ACCRETION_COMPONENT(GravityForce)

 public:
  // References to components of the same body, filled by the body template.
  platform::Ref<platform::Rigidbody> myRigidbody;
  platform::Ref<platform::Transform> myTransform;
  platform::Ref<platform::SphereCollider> myCollider;
  platform::Ref<WorldSkin> skin;
  platform::Ref<GridWarpForce> gridWarpForce;
  platform::Ref<ObjectData> data;

  // Speed cap in world units per second; squared when the component starts.
  float maxVelocity = 1000.0f;
  bool isDestroyed = false;
  static constexpr float gravConstant = 0.012673f;
  platform::Vec3 forceVector{0.0f};
  float relation = 0.0f;

  bool IsDestroyed() const { return isDestroyed; }
  void MarkAsDestroyed() { isDestroyed = true; }
  // The acceleration that g2 imposes on g1, computed by g2 (writes g2's
  // relation and forceVector).
  static platform::Vec3 getGravitationalForce(GravityForce& g1, GravityForce& g2);

  // Set by the registry's gravity pass on every body it found in the list.
  void markListedInStep(int64_t step) { m_listedInStep = step; }
  // Whether this body's own physics step runs now, so that it pulls: started,
  // enabled, on an active object and not being destroyed.
  bool pullsThisStep() const { return m_hasStarted && isActiveAndEnabled(); }

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
  void onPhysicsStep() override;
  void onUpdate() override;

 private:
  // The physics step in which the gravity pass last found this body listed.
  int64_t m_listedInStep = -1;
  bool m_hasStarted = false;
};

}  // namespace accretion
