// Rigid-body and collider components, and the physics step over a scene.
#include "platform/physics/Physics.hpp"

#include "platform/core/Runtime.hpp"
#include "platform/core/Describe.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

// ---- Rigidbody ----

PhysicsWorld& Rigidbody::world() const { return app().physics().world(); }

// Seeds the new body from the transform, because a body starts at the origin unrotated. From here
// the pose runs both ways: mirrorPose carries transform changes into the world, and
// Physics::writeBackPoses carries integrated poses back.
void Rigidbody::onAttach() {
  m_body = world().createBody();
  gameObject().m_poseMirror = this;
  world().setPosition(m_body, transform().position());
  world().setRotation(m_body, transform().rotation());
  app().physics().add(*this);
}

// Leaves the system's list first, so that no step meets a component whose body is gone. The mirror
// pointer is cleared only while it still points here, since another Rigidbody attached later to
// the same object would have replaced it.
Rigidbody::~Rigidbody() {
  app().physics().remove(*this);
  world().destroyBody(m_body);
  if (gameObject().m_poseMirror == this) gameObject().m_poseMirror = nullptr;
}

void Rigidbody::mirrorPose(Vec3 position, Quat rotation) {
  world().setPosition(m_body, position);
  world().setRotation(m_body, rotation);
}

Vec3 Rigidbody::pendingTorque() const { return world().pendingTorque(m_body); }

// Goes past mirrorPose on purpose: setRotation normalises, which could change the last bits of a
// recorded rotation, while the world's restorePose stores it exactly as given.
void Rigidbody::restorePose(Vec3 position, Quat rotation) {
  transform().setPoseFromPhysics(position, rotation);
  world().restorePose(m_body, position, rotation);
}

float Rigidbody::mass() const { return world().mass(m_body); }
void Rigidbody::setMass(float mass) { world().setMass(m_body, mass); }
Vec3 Rigidbody::velocity() const { return world().velocity(m_body); }
void Rigidbody::setVelocity(Vec3 velocity) { world().setVelocity(m_body, velocity); }
Vec3 Rigidbody::angularVelocity() const { return world().angularVelocity(m_body); }
void Rigidbody::setAngularVelocity(Vec3 angularVelocity) { world().setAngularVelocity(m_body, angularVelocity); }
float Rigidbody::maxAngularVelocity() const { return world().maxAngularVelocity(m_body); }
void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
  world().setMaxAngularVelocity(m_body, radiansPerSecond);
}
void Rigidbody::addForce(Vec3 force, ForceMode mode) { world().addForce(m_body, force, mode); }
void Rigidbody::addTorque(Vec3 torque, ForceMode mode) { world().addTorque(m_body, torque, mode); }
void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) { world().addRelativeTorque(m_body, torque, mode); }

void Rigidbody::describe(nlohmann::json& out) const {
  out["mass"] = jsonValue(mass());
  out["velocity"] = jsonValue(velocity());
  out["angularVelocity"] = jsonValue(angularVelocity());
}

// ---- Colliders ----

Collider::~Collider() {
  // Unregisters before the handle dies: both collider lists of the system hold raw pointers, and a
  // later sync would call into a destroyed object.
  app().physics().remove(*this);
  app().physics().world().destroyCollider(m_collider);
}

// Shared end of the subclasses' onAttach, once each has created its own shape. The body is looked
// up on this very object, not on its ancestors as in attachedRigidbody. Marking a change forces a
// full sync, the pass that sorts the new collider into m_notFollowing or leaves it out.
void Collider::registerCollider(ColliderId collider) {
  m_collider = collider;
  PhysicsWorld& world = app().physics().world();
  if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) world.attachToBody(collider, body->body());
  app().physics().add(*this);
  Transform::markChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

// Stores the flag on the component alone; the world learns of it at the next full sync, which the
// marked change brings about. The other setters of colliders work the same way.
void Collider::setIsTrigger(bool isTrigger) {
  m_isTrigger = isTrigger;
  Transform::markChanged();
}

void Collider::setCenter(Vec3 center) {
  m_center = center;
  Transform::markChanged();
}

bool Collider::takesPart() const {
  return enabled() && !isDestroying() && gameObject().activeInHierarchy();
}

bool Collider::atRigidbodyOrigin() const { return gameObject().m_poseMirror && !transform().parent(); }

void Collider::describe(nlohmann::json& out) const { out["isTrigger"] = m_isTrigger; }

void SphereCollider::onAttach() {
  // The packed object id is stored as the world's owner key, from which Physics::colliderOf gets
  // back to this component.
  registerCollider(app().physics().world().createSphere(m_radius, m_isTrigger, gameObject().layer(), id().packed()));
}

void SphereCollider::setRadius(float radius) {
  m_radius = radius;
  Transform::markChanged();
}

// A sphere cannot stretch, so the largest absolute scale decides: radius 0.5 under scale (1, -3,
// 2) gives 1.5.
float SphereCollider::worldRadius() const {
  const Vec3 scale = glm::abs(transform().lossyScale());
  return m_radius * std::max({scale.x, scale.y, scale.z});
}

Vec3 SphereCollider::worldCenter() const {
  // Most colliders sit at their object's origin: skip the matrix chain.
  return m_center == Vec3{0.0f} ? transform().position() : transform().transformPoint(m_center);
}

void SphereCollider::syncToWorld(PhysicsWorld& world) {
  const bool active = takesPart();
  const bool atBodyOrigin = m_center == Vec3{0.0f} && atRigidbodyOrigin();
  m_followsBody = world.setSphereState(m_collider, active ? worldCenter() : Vec3{0.0f},
                                       active ? worldRadius() : m_radius, gameObject().layer(), m_isTrigger,
                                       active, atBodyOrigin);
}

void SphereCollider::describe(nlohmann::json& out) const {
  Collider::describe(out);
  out["radius"] = jsonValue(m_radius);
}

void BoxCollider::onAttach() {
  registerCollider(app().physics().world().createBox(m_size * 0.5f, m_isTrigger, gameObject().layer(), id().packed()));
}

void BoxCollider::setSize(Vec3 size) {
  m_size = size;
  Transform::markChanged();
}

// Leaves m_followsBody false, so a box is synced again in every step. While inactive, only the
// disabled state is sent; pose, layer and trigger flag catch up in the sync that enables it again.
void BoxCollider::syncToWorld(PhysicsWorld& world) {
  const bool active = takesPart();
  world.setColliderEnabled(m_collider, active);
  if (!active) return;
  // The absolute value undoes mirrored scales: size (2, 1, 1) under scale (-3, 1, 1) gives half
  // extents (3, 0.5, 0.5).
  const Vec3 half = glm::abs(m_size * transform().lossyScale()) * 0.5f;
  world.setBoxPose(m_collider, transform().transformPoint(m_center), transform().rotation(), half);
  world.setColliderLayer(m_collider, gameObject().layer());
  world.setColliderTrigger(m_collider, m_isTrigger);
}

void BoxCollider::describe(nlohmann::json& out) const {
  Collider::describe(out);
  out["size"] = jsonValue(m_size);
}

// ---- Hits ----

SceneObject* RaycastHit::gameObject() const {
  Collider* target = collider.get();
  return target ? &target->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
  SceneObject* object = gameObject();
  return object ? &object->transform() : nullptr;
}

// ---- The system ----

Physics::Physics(Runtime& app) : m_app(app) {
  m_bodies.reserve(512);
  m_poseTargets.reserve(512);
  m_colliders.reserve(1024);
  m_notFollowing.reserve(1024);
  m_contacts.reserve(256);
  m_rayHits.reserve(256);
}

void Physics::add(Rigidbody& body) {
  m_bodies.push_back(&body);
  ++m_bodiesVersion;
}
// The new version makes writeBackPoses rebuild its targets, which would otherwise still hold the
// transform of the removed body's object.
void Physics::remove(Rigidbody& body) {
  std::erase(m_bodies, &body);
  ++m_bodiesVersion;
}
void Physics::add(Collider& collider) { m_colliders.push_back(&collider); }
void Physics::remove(Collider& collider) {
  std::erase(m_colliders, &collider);
  std::erase(m_notFollowing, &collider);
}

// Callbacks run before integration so that forces they add act in this same step. Contacts are
// searched after the colliders have taken their new poses, and handlers run last, so what they
// change is seen by the next sync.
void Physics::step(Scene& scene, float dt) {
  Time& time = m_app.time();
  time.setInPhysicsStep(true);
  scene.runPhysicsStepCallbacks();
  m_world.integrate(dt);
  // Must be read before the write-back, which changes transforms itself. Equal versions mean that
  // neither the callbacks nor anything since the last sync touched a transform or collider.
  const bool onlyPosesChange = m_syncedVersion == Transform::changeVersion();
  writeBackPoses();
  if (onlyPosesChange) {
    syncCollidersMovedByPoses();
  } else {
    syncColliders();
  }
  m_world.findContactBegins(m_contacts);
  deliverContacts();
  time.setInPhysicsStep(false);
}

// Caches the dense index and transform of each body, and resolves handles again only when a
// version differs. Creating a body shows in m_bodiesVersion, and the swap made by destroying one
// shows in the layout version.
void Physics::writeBackPoses() {
  if (m_poseTargetsBodies != m_bodiesVersion || m_poseTargetsLayout != m_world.layoutVersion()) {
    m_poseTargets.clear();
    for (Rigidbody* body : m_bodies) {
      const size_t index = m_world.denseIndex(body->body());
      if (index != PhysicsWorld::kNoIndex) m_poseTargets.push_back({index, &body->gameObject().transform()});
    }
    m_poseTargetsBodies = m_bodiesVersion;
    m_poseTargetsLayout = m_world.layoutVersion();
  }
  const std::span<const Vec3> positions = m_world.positions();
  const std::span<const Quat> rotations = m_world.rotations();
  for (const PoseTarget& target : m_poseTargets) {
    target.transform->setPoseFromPhysics(positions[target.body], rotations[target.body]);
  }
}

// Costs a single comparison when nothing changed, so a run of ray casts between changes shares one
// sync.
void Physics::syncColliders() {
  if (m_syncedVersion == Transform::changeVersion()) return;
  m_notFollowing.clear();
  for (Collider* collider : m_colliders) {
    collider->syncToWorld(m_world);
    if (!collider->followsBody()) m_notFollowing.push_back(collider);
  }
  m_syncedVersion = Transform::changeVersion();
}

void Physics::syncCollidersMovedByPoses() {
  // The world has moved the colliders that follow their body already; the
  // others may sit below a moved body. Both sets are as the last full sync
  // left them: any other change to a collider or its object would have
  // made this a full sync.
  for (Collider* collider : m_notFollowing) collider->syncToWorld(m_world);
  // Accepts the version left by the write-back as synced; otherwise the next step would take its
  // own pose writes for outside changes and do the full pass.
  m_syncedVersion = Transform::changeVersion();
}

void Physics::deliverContacts() {
  auto deliver = [](Collider& self, Collider& other) {
    SceneObject& object = self.gameObject();
    if (object.isDestroying() || other.gameObject().isDestroying()) return;
    const auto& components = object.components();
    // The count is fixed up front, so components added by a handler do not get this contact, while
    // the second loop bound covers a list that shrinks during the calls.
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
      Component* component = components[i].get();
      if (component->m_created && !component->m_freed) component->onTriggerContact(other);
    }
  };
  for (const ContactBegin& contact : m_contacts) {
    Ref<Collider> first = colliderOf(contact.first);
    Ref<Collider> second = colliderOf(contact.second);
    if (first && second) deliver(*first, *second);
    // Tested again because the first delivery may have destroyed either collider.
    if (first && second) deliver(*second, *first);
  }
}

void Physics::raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, std::vector<RaycastHit>& out) {
  out.clear();
  syncColliders();
  m_world.raycastAll(ray.origin, ray.direction, maxDistance, layerMask, m_rayHits);
  for (const RayHit& hit : m_rayHits) {
    out.push_back({hit.point, hit.distance, colliderOf(hit.collider)});
  }
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  raycastAll(ray, maxDistance, layerMask, hits);
  return hits;
}

// An unknown handle has owner key 0. The cast gives null when no object is found or when it is not
// a collider.
Collider* Physics::colliderOf(ColliderId id) const {
  return dynamic_cast<Collider*>(Object::find(ObjectId::unpack(m_world.ownerKey(id))));
}

}  // namespace platform
