// The component that makes a scene object a body: in each physics step an
// enabled body pulls every other registered body towards itself, and once per
// frame it caps its own speed. Bodies lighter than 50 have it disabled: they
// pull nothing and are not capped, but are still pulled, collide and merge.
//
// The pulls of all registered bodies are computed together, once per physics
// step, by the registry's gravity pass (GravityPass.hpp): the result is the
// same as each body walking the list on its own, but shares the work of each
// pair and costs no call per body. An enabled body that is not in the list is
// left out of that pass, so the pass has it walk the list on its own.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/core/SceneObject.hpp"

#include <span>

namespace accretion {

class GridWarpForce;
class ObjectData;
class WorldSkin;

class GravityForce final : public platform::Component {
  ACCRETION_COMPONENT(GravityForce)

  // First, next to the references below: the gravity pass reads these of
  // every body in every step, so they share its cache lines.
  // The physics step in which the gravity pass last found this body listed.
  int64_t m_listedInStep = -1;
  bool m_hasStarted = false;
  bool m_enableSent = false;  // between onEnable and onDisable: enabled, on an active object
  bool m_isDestroyed = false;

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
  static constexpr float gravConstant = 0.012673f;
  platform::Vec3 forceVector{0.0f};
  float relation = 0.0f;

  // Set once the body has been scheduled for removal; never cleared.
  bool IsDestroyed() const { return m_isDestroyed; }
  void MarkAsDestroyed() { setCountedFlag(m_isDestroyed, true); }
  // The acceleration that g2 imposes on g1, computed by g2 (writes g2's
  // relation and forceVector).
  static platform::Vec3 getGravitationalForce(GravityForce& g1, GravityForce& g2);

  // Set by the registry's gravity pass on every body it found in the list.
  void markListedInStep(int64_t step) { m_listedInStep = step; }
  bool listedInStep(int64_t step) const { return m_listedInStep == step; }
  // Adds this body's pull on every body of `listed` but itself: what its own
  // step does when the registry's pass did not find it in the list.
  void pullEveryListedBody(std::span<const platform::Ref<GravityForce>> listed);
  // Bodies that may pull: started, between their enable and disable
  // callbacks, and not deleted. Every body that pulls in a step is one of
  // them, so when the pass found that many pulling bodies in the list, none
  // pulls from outside it. A body deleted by the registry leaves the count at
  // once, though its host object lasts until the end of the frame; one whose
  // object is destroyed some other way stays counted until its disable
  // callback and only makes the pass look further until then.
  static int pullingCount() { return s_pullingCount; }
  // Whether this body pulls in the current step: counted above and its object
  // not being destroyed.
  bool pullsThisStep() const { return counted() && !isDestroying(); }

  void describe(nlohmann::json& out) const override;

 protected:
  void onEnable() override { setCountedFlag(m_enableSent, true); }
  void onStart() override;
  void onUpdate() override;
  void onDisable() override { setCountedFlag(m_enableSent, false); }

 private:
  bool counted() const { return m_hasStarted && m_enableSent && !m_isDestroyed; }
  // Sets one of the flags counted() reads, and the count with it.
  void setCountedFlag(bool& flag, bool value) {
    const bool was = counted();
    flag = value;
    s_pullingCount += static_cast<int>(counted()) - static_cast<int>(was);
  }

  static inline int s_pullingCount = 0;
};

}  // namespace accretion
