// Rigid bodies and colliders as components, and the physics system that
// steps them, reports trigger contacts and answers ray casts.
//
// A Rigidbody's pose lives in the PhysicsWorld and is mirrored in its
// transform: integration writes the transform, and moving the transform by
// code moves the body. Colliders take their world pose, layer and enabled
// state from their object before every contact pass and every ray cast.
//
// One physics step (Physics::step): physics-step callbacks of every enabled
// component, integration of every rigid body, then contacts: each pair of
// colliders (at least one a trigger) that overlaps now and did not at the
// previous step raises onTriggerContact on both objects, first on the object of
// the earlier-created collider, pair after pair in ascending order of the
// earlier collider's creation, then of the later one's. A handler may destroy
// objects: later contacts skip objects scheduled for destruction.
#pragma once

#include "platform/render/Camera.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/PhysicsWorld.hpp"

#include <vector>

namespace platform {

class Runtime;
class Scene;
class Transform;

class Rigidbody final : public Component {
  ACCRETION_COMPONENT(Rigidbody)

 public:
  ~Rigidbody() override;

  float mass() const;
  void setMass(float mass);
  Vec3 velocity() const;
  void setVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 angularVelocity);
  float maxAngularVelocity() const;
  void setMaxAngularVelocity(float radiansPerSecond);
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Torque in the body's own axes.
  void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // The torque added since the last step, waiting for the next one.
  Vec3 pendingTorque() const;
  // Places the body and its object exactly at a pose read back earlier
  // (no renormalisation), for restoring a recorded sandbox.
  void restorePose(Vec3 position, Quat rotation);

  BodyId body() const { return m_body; }
  void describe(nlohmann::json& out) const override;

 protected:
  void onAttach() override;
  void mirrorPose(Vec3 position, Quat rotation) override;

 private:
  PhysicsWorld& world() const;
  BodyId m_body;
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return m_isTrigger; }
  void setIsTrigger(bool isTrigger);
  Vec3 center() const { return m_center; }  // in the object's own space
  void setCenter(Vec3 center);

  ColliderId collider() const { return m_collider; }
  // The rigid body on this object or its nearest ancestor with one.
  Rigidbody* attachedRigidbody() const;
  // Copies the world pose, layer and enabled state into the physics world.
  virtual void syncToWorld(PhysicsWorld& world) = 0;
  // Whether, since its last sync, the physics world moves this collider with
  // its body itself, so that a pose written back by the physics step needs no sync.
  bool followsBody() const { return m_followsBody; }
  void describe(nlohmann::json& out) const override;

 protected:
  void registerCollider(ColliderId collider);
  bool takesPart() const;
  // Whether the object is top-level and carries its own rigid body, so that its
  // origin is exactly the position the physics step writes back.
  bool atRigidbodyOrigin() const;
  ColliderId m_collider;
  bool m_isTrigger = false;
  bool m_followsBody = false;
  Vec3 m_center{0.0f};
};

class SphereCollider final : public Collider {
  ACCRETION_COMPONENT(SphereCollider)

 public:
  // In the object's own space; the world radius scales it by the largest world scale.
  float radius() const { return m_radius; }
  void setRadius(float radius);
  float worldRadius() const;
  Vec3 worldCenter() const;
  void syncToWorld(PhysicsWorld& world) override;
  void describe(nlohmann::json& out) const override;

 protected:
  void onAttach() override;

 private:
  float m_radius = 0.5f;
};

class BoxCollider final : public Collider {
  ACCRETION_COMPONENT(BoxCollider)

 public:
  Vec3 size() const { return m_size; }  // full extents in the object's own space
  void setSize(Vec3 size);
  void syncToWorld(PhysicsWorld& world) override;
  void describe(nlohmann::json& out) const override;

 protected:
  void onAttach() override;

 private:
  Vec3 m_size{1.0f};
};

struct RaycastHit {
  Vec3 point{0.0f};
  float distance = 0.0f;
  Ref<Collider> collider;

  // The object of the hit collider (nullptr for a cleared hit or a destroyed collider).
  SceneObject* gameObject() const;
  Transform* transform() const;
};

class Physics {
 public:
  explicit Physics(Runtime& app);

  PhysicsWorld& world() { return m_world; }
  const PhysicsWorld& world() const { return m_world; }

  // One physics step of `dt` seconds over the loaded scene.
  void step(Scene& scene, float dt);
  // Every hit of `ray` against colliders on the layers of `layerMask` within
  // `maxDistance`, in collider creation order (not sorted by distance).
  void raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, std::vector<RaycastHit>& out);
  std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask);

  // Registration by the components themselves.
  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  void add(Collider& collider);
  void remove(Collider& collider);

 private:
  void syncColliders();
  // After a step in which only the write-back of poses changed transforms.
  void syncCollidersMovedByPoses();
  void writeBackPoses();
  void deliverContacts();
  Collider* colliderOf(ColliderId id) const;

  struct PoseTarget {
    size_t body;  // dense index in the world
    Transform* transform;
  };

  Runtime& m_app;
  PhysicsWorld m_world;
  std::vector<Rigidbody*> m_bodies;
  // m_bodies resolved for the write-back, in the same order; rebuilt when a
  // rigid body comes or goes or the world moves bodies to other indices.
  std::vector<PoseTarget> m_poseTargets;
  uint64_t m_bodiesVersion = 0;
  uint64_t m_poseTargetsBodies = ~uint64_t{0};
  uint64_t m_poseTargetsLayout = 0;
  std::vector<Collider*> m_colliders;
  std::vector<Collider*> m_notFollowing;  // those the world does not move, as of the last full sync
  std::vector<ContactBegin> m_contacts;
  std::vector<RayHit> m_rayHits;
  uint64_t m_syncedVersion = 0;
};

}  // namespace platform
