// Physics world over dense arrays: slot-map handles, Euler steps, sweep-and-prune, ray casts.
#include "platform/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A handle is (generation << kSlotBits) | slot. Generations start at 1, so no live
// handle is 0, and a slot is retired once its generations are used up.
constexpr uint32_t kSlotBits = 20;
// Twenty bits give slots 0 to 1048575; the remaining twelve hold the generation, which therefore
// ends at 4095.
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1u;
constexpr uint32_t kMaxGeneration = (1u << (32 - kSlotBits)) - 1u;

// Stands in for bodies without an enabled sphere. With mass 1 it gives an inertia of 0.4 * 0.25 =
// 0.1.
constexpr float kDefaultInertiaRadius = 0.5f;

// The broad phase sorts colliders along this oblique unit direction rather
// than a world axis: bodies lined up in a row or column along an axis (grids,
// generated layouts, a 2D world seen from above) then still fall into
// separate intervals instead of all overlapping on the sorted axis.
const Vec3 kSweepDirection = glm::normalize(Vec3{1.0f, 0.381966f, 0.618034f});
constexpr Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Removes in constant time but breaks the order: the last element takes the freed index. Parallel
// arrays must all be swapped with the same index, and whoever stored the last index must be told
// of the move.
template <typename T>
void swapRemove(std::vector<T>& values, size_t index) {
  values[index] = values.back();
  values.pop_back();
}

// A zero quaternion has no direction to keep and becomes the identity, as does one with NaN, for
// which the comparison fails.
Quat normalizedRotation(Quat q) {
  const float lengthSquared = glm::dot(q, q);
  return lengthSquared > 0.0f ? q * (1.0f / std::sqrt(lengthSquared)) : kIdentity;
}

// Strict, so spheres that just touch do not overlap: radii of 0.5 and centres 1 apart compare 1 <
// 1.
bool spheresOverlap(Vec3 centreA, float radiusA, Vec3 centreB, float radiusB) {
  const Vec3 offset = centreB - centreA;
  const float reach = radiusA + radiusB;
  return glm::dot(offset, offset) < reach * reach;
}

// Turns the centre into box space, where clamping it to the half extents gives the nearest point
// of the box. The conjugate is the inverse only for a unit quaternion, so the rotation must be
// normalised. A centre inside the box has offset zero and overlaps for any radius above zero.
bool sphereOverlapsBox(Vec3 sphereCentre, float radius, Vec3 boxCentre, Quat boxRotation,
                       Vec3 halfExtents) {
  const Vec3 local = glm::conjugate(boxRotation) * (sphereCentre - boxCentre);
  const Vec3 offset = local - glm::clamp(local, -halfExtents, halfExtents);
  return glm::dot(offset, offset) < radius * radius;
}

// Whether a sphere moving in a straight line by `motion` to `sphereEnd` meets a
// box that stays put. In box space the squared distance from the centre to the
// box is convex along the path and quadratic between the moments at which a
// coordinate crosses a face plane, so each such piece is minimised exactly.
bool sphereMeetsBoxDuring(Vec3 sphereEnd, Vec3 motion, float radius, Vec3 boxCentre, Quat boxRotation,
                          Vec3 halfExtents) {
  // Testing the end pose first settles slow contacts cheaply and makes sure that whatever overlaps
  // now also counts as met, which findContactBegins relies on.
  if (sphereOverlapsBox(sphereEnd, radius, boxCentre, boxRotation, halfExtents)) return true;
  if (motion == Vec3{0.0f}) return false;
  const Quat toLocal = glm::conjugate(boxRotation);
  const Vec3 d = toLocal * motion;
  const Vec3 start = toLocal * (sphereEnd - boxCentre) - d;
  // Room for the start, the end and two face crossings on each of three axes. Only the first
  // `count` entries are in use, and only those are sorted.
  std::array<float, 8> moments{0.0f, 1.0f};
  size_t count = 2;
  for (int axis = 0; axis < 3; ++axis) {
    // Without motion along this axis no face is crossed, and the division below would be by zero.
    if (d[axis] == 0.0f) continue;
    for (float face : {-halfExtents[axis], halfExtents[axis]}) {
      const float t = (face - start[axis]) / d[axis];
      if (t > 0.0f && t < 1.0f) moments[count++] = t;
    }
  }
  std::sort(moments.begin(), moments.begin() + static_cast<std::ptrdiff_t>(count));
  const float radiusSquared = radius * radius;
  auto distanceSquared = [&](float t) {
    const Vec3 point = start + d * t;
    const Vec3 offset = point - glm::clamp(point, -halfExtents, halfExtents);
    return glm::dot(offset, offset);
  };
  for (size_t i = 0; i + 1 < count; ++i) {
    const float from = moments[i];
    const float to = moments[i + 1];
    // Which faces the centre lies outside of is fixed on this piece: read it at its middle.
    const Vec3 middle = start + d * ((from + to) * 0.5f);
    // On this piece the squared distance is the sum of (start + d * t - bound)^2 over the axes
    // outside the box, which is least at t = -slope / curvature. With start 3, bound 1 and d = -4
    // on one axis, slope is -8 and curvature 16, so t = 0.5, where the centre reaches the face.
    float slope = 0.0f;
    float curvature = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
      const float bound = std::clamp(middle[axis], -halfExtents[axis], halfExtents[axis]);
      if (bound == middle[axis]) continue;
      slope += (start[axis] - bound) * d[axis];
      curvature += d[axis] * d[axis];
    }
    // The clamp keeps the minimum within the piece for which these faces hold. With zero curvature
    // the distance does not change along the piece, so its first moment serves as well as any.
    const float t = curvature > 0.0f ? std::clamp(-slope / curvature, from, to) : from;
    if (distanceSquared(t) < radiusSquared) return true;
  }
  return false;
}

// Entry distance of a unit ray into a sphere, or a negative value when the ray misses
// it or starts inside or on it.
float raySphere(Vec3 origin, Vec3 direction, Vec3 centre, float radius) {
  // Solves the quadratic whose leading term is 1 because the direction is a unit vector; the
  // smaller root is the entry. From 5 units before the centre of a sphere of radius 1: outside =
  // 24, along = -5, discriminant = 1, distance = 5 - 1 = 4.
  const Vec3 offset = origin - centre;
  const float outside = glm::dot(offset, offset) - radius * radius;
  const float along = glm::dot(offset, direction);
  // From outside, a positive `along` means that the ray leads away from the centre, so both roots
  // would lie behind the origin.
  if (outside <= 0.0f || along > 0.0f) return -1.0f;
  const float discriminant = along * along - outside;
  if (discriminant < 0.0f) return -1.0f;
  return -along - std::sqrt(discriminant);
}

// Entry distance of a unit ray into an oriented box by slabs in box space, or a
// negative value when the ray misses it or starts inside or on it.
float rayBox(Vec3 origin, Vec3 direction, Vec3 centre, Quat rotation, Vec3 halfExtents) {
  const Quat toLocal = glm::conjugate(rotation);
  const Vec3 o = toLocal * (origin - centre);
  const Vec3 d = toLocal * direction;
  if (glm::all(glm::lessThanEqual(glm::abs(o), halfExtents))) return -1.0f;
  // Keeps the interval of the ray that lies within all slabs handled so far. Starting at 0 rejects
  // a box behind the origin, whose exit is negative. From x = -5 along +x, half extent 1 gives
  // enter 4 and exit 6.
  float enter = 0.0f;
  float exit = kFloatMax;
  for (int axis = 0; axis < 3; ++axis) {
    if (d[axis] == 0.0f) {
      // Parallel to this slab: inside it for the whole ray, or never.
      if (std::fabs(o[axis]) > halfExtents[axis]) return -1.0f;
      continue;
    }
    float nearT = (-halfExtents[axis] - o[axis]) / d[axis];
    float farT = (halfExtents[axis] - o[axis]) / d[axis];
    // A negative direction component meets the positive face first.
    if (nearT > farT) std::swap(nearT, farT);
    enter = std::max(enter, nearT);
    exit = std::min(exit, farT);
    if (enter > exit) return -1.0f;
  }
  return enter;
}

}  // namespace

// ---- HandleTable ----

PhysicsWorld::HandleTable::HandleTable(size_t reserve) {
  m_slots.reserve(reserve);
  m_free.reserve(reserve);
}

// Takes the slot freed last before growing the table. The first handle of a new table is (1 << 20)
// | 0 = 1048576. When all slots are in use or retired it returns 0, which callers must check
// before they store anything under the index.
uint32_t PhysicsWorld::HandleTable::add(uint32_t denseIndex) {
  uint32_t slot = 0;
  if (!m_free.empty()) {
    slot = m_free.back();
    m_free.pop_back();
  } else if (m_slots.size() <= kSlotMask) {
    slot = static_cast<uint32_t>(m_slots.size());
    m_slots.push_back({});
  } else {
    return 0;
  }
  m_slots[slot].dense = denseIndex;
  return (m_slots[slot].generation << kSlotBits) | slot;
}

// A handle kept after its object was removed carries an old generation and finds nothing, even
// when the slot is in use again. Handle 0 fails the same way, since no slot has generation 0.
uint32_t PhysicsWorld::HandleTable::find(uint32_t handle) const {
  const uint32_t slot = handle & kSlotMask;
  if (slot >= m_slots.size()) return kNone;
  const Slot& entry = m_slots[slot];
  return entry.generation == handle >> kSlotBits ? entry.dense : kNone;
}

// Does not check the generation, so the handle must be live; the destroy methods look it up first.
void PhysicsWorld::HandleTable::remove(uint32_t handle) {
  const uint32_t slot = handle & kSlotMask;
  Slot& entry = m_slots[slot];
  // Needed for a retired slot in particular: its generation stays the same, so this value alone
  // makes its last handle find nothing.
  entry.dense = kNone;
  if (entry.generation == kMaxGeneration) return;  // retired: its handles stay dead
  ++entry.generation;
  m_free.push_back(slot);
}

// Points a live handle at a new dense index after a swap-removal. The generation stays, so handles
// held elsewhere remain valid.
void PhysicsWorld::HandleTable::move(uint32_t handle, uint32_t denseIndex) {
  m_slots[handle & kSlotMask].dense = denseIndex;
}

// ---- World ----

PhysicsWorld::PhysicsWorld(size_t reserveBodies, size_t reserveColliders)
    : m_bodyHandles(reserveBodies), m_colliderHandles(reserveColliders) {
  // All bits set: every layer collides with every other until setLayerCollision clears a pair.
  m_layerCollisions.fill(~0u);
  m_bodyIds.reserve(reserveBodies);
  m_positions.reserve(reserveBodies);
  m_rotations.reserve(reserveBodies);
  m_velocities.reserve(reserveBodies);
  m_angularVelocities.reserve(reserveBodies);
  m_masses.reserve(reserveBodies);
  m_maxAngularVelocities.reserve(reserveBodies);
  m_accelerations.reserve(reserveBodies);
  m_forces.reserve(reserveBodies);
  m_angularAccelerations.reserve(reserveBodies);
  m_torques.reserve(reserveBodies);
  m_inertiaRadii.reserve(reserveBodies);
  m_stepMotions.reserve(reserveBodies);
  m_colliders.reserve(reserveColliders);
  m_sweep.reserve(reserveColliders);
  m_followers.reserve(reserveColliders);
  // Room for every collider to be in about one contact; more grows once, then stays.
  m_pairs.reserve(reserveColliders);
  m_previousPairs.reserve(reserveColliders);
}

size_t PhysicsWorld::bodyIndex(BodyId body) const {
  const uint32_t index = m_bodyHandles.find(body.value);
  return index == HandleTable::kNone ? kNoIndex : index;
}

size_t PhysicsWorld::colliderIndex(ColliderId collider) const {
  const uint32_t index = m_colliderHandles.find(collider.value);
  return index == HandleTable::kNone ? kNoIndex : index;
}

// The body arrays are parallel: one dense index addresses the same body in each. A new per-body
// array has to be reserved in the constructor, extended here and swapped in destroyBody, or the
// indices drift apart.
BodyId PhysicsWorld::createBody() {
  const BodyId id{m_bodyHandles.add(static_cast<uint32_t>(m_bodyIds.size()))};
  // With the handle table full, this leaves before any array has grown, so their lengths still
  // agree.
  if (!id) return id;
  m_bodyIds.push_back(id);
  m_positions.push_back(Vec3{0.0f});
  m_rotations.push_back(kIdentity);
  m_velocities.push_back(Vec3{0.0f});
  m_angularVelocities.push_back(Vec3{0.0f});
  m_masses.push_back(1.0f);
  m_maxAngularVelocities.push_back(kDefaultMaxAngularVelocity);
  m_accelerations.push_back(Vec3{0.0f});
  m_forces.push_back(Vec3{0.0f});
  m_angularAccelerations.push_back(Vec3{0.0f});
  m_torques.push_back(Vec3{0.0f});
  m_inertiaRadii.push_back(kDefaultInertiaRadius);
  m_stepMotions.push_back(Vec3{0.0f});
  m_inertiaDirty = true;
  return id;
}

// Fills the gap with the last body, whose handle must then follow. Colliders may keep the dead
// handle; it finds no index, so they count as having no body.
void PhysicsWorld::destroyBody(BodyId body) {
  const size_t index = bodyIndex(body);
  if (index == kNoIndex) return;
  const BodyId moved = m_bodyIds.back();
  swapRemove(m_bodyIds, index);
  swapRemove(m_positions, index);
  swapRemove(m_rotations, index);
  swapRemove(m_velocities, index);
  swapRemove(m_angularVelocities, index);
  swapRemove(m_masses, index);
  swapRemove(m_maxAngularVelocities, index);
  swapRemove(m_accelerations, index);
  swapRemove(m_forces, index);
  swapRemove(m_angularAccelerations, index);
  swapRemove(m_torques, index);
  swapRemove(m_inertiaRadii, index);
  swapRemove(m_stepMotions, index);
  m_bodyHandles.remove(body.value);
  // When the destroyed body was itself the last, nothing moved and its handle has just been
  // removed, so it must not be given an index again.
  if (moved != body) m_bodyHandles.move(moved.value, static_cast<uint32_t>(index));
  m_inertiaDirty = true;
  m_followersDirty = true;
  // Tells Physics::writeBackPoses that its cached dense indices no longer hold.
  ++m_layoutVersion;
}

bool PhysicsWorld::isValid(BodyId body) const { return bodyIndex(body) != kNoIndex; }

Vec3 PhysicsWorld::position(BodyId body) const {
  const size_t index = bodyIndex(body);
  return index == kNoIndex ? Vec3{0.0f} : m_positions[index];
}

bool PhysicsWorld::pose(BodyId body, Vec3& position, Quat& rotation) const {
  const size_t index = bodyIndex(body);
  if (index == kNoIndex) return false;
  position = m_positions[index];
  rotation = m_rotations[index];
  return true;
}

// Leaves m_stepMotions alone, so a body placed by code does not sweep the space in between for
// contacts; only integrated motion does.
void PhysicsWorld::setPosition(BodyId body, Vec3 position) {
  const size_t index = bodyIndex(body);
  if (index != kNoIndex) m_positions[index] = position;
}

Quat PhysicsWorld::rotation(BodyId body) const {
  const size_t index = bodyIndex(body);
  return index == kNoIndex ? kIdentity : m_rotations[index];
}

void PhysicsWorld::setRotation(BodyId body, Quat rotation) {
  const size_t index = bodyIndex(body);
  if (index != kNoIndex) m_rotations[index] = normalizedRotation(rotation);
}

void PhysicsWorld::restorePose(BodyId body, Vec3 position, Quat rotation) {
  const size_t index = bodyIndex(body);
  if (index == kNoIndex) return;
  m_positions[index] = position;
  m_rotations[index] = rotation;
}

// Covers torques added with ForceMode::Force. Those in Acceleration mode gather in
// m_angularAccelerations and do not show here, and the other two modes change the angular velocity
// at once.
Vec3 PhysicsWorld::pendingTorque(BodyId body) const {
  const size_t index = bodyIndex(body);
  return index == kNoIndex ? Vec3{0.0f} : m_torques[index];
}

Vec3 PhysicsWorld::velocity(BodyId body) const {
  const size_t index = bodyIndex(body);
  return index == kNoIndex ? Vec3{0.0f} : m_velocities[index];
}

void PhysicsWorld::setVelocity(BodyId body, Vec3 velocity) {
  const size_t index = bodyIndex(body);
  if (index != kNoIndex) m_velocities[index] = velocity;
}

Vec3 PhysicsWorld::angularVelocity(BodyId body) const {
  const size_t index = bodyIndex(body);
  return index == kNoIndex ? Vec3{0.0f} : m_angularVelocities[index];
}

void PhysicsWorld::setAngularVelocity(BodyId body, Vec3 angularVelocity) {
  const size_t index = bodyIndex(body);
  if (index == kNoIndex) return;
  m_angularVelocities[index] = angularVelocity;
  // Wakes the turning pass of integrate, which is skipped while no body turned and nothing was
  // marked.
  m_angularInput = true;
}

float PhysicsWorld::mass(BodyId body) const {
  const size_t index = bodyIndex(body);
  return index == kNoIndex ? 0.0f : m_masses[index];
}

void PhysicsWorld::setMass(BodyId body, float mass) {
  const size_t index = bodyIndex(body);
  // The negated comparison also turns away NaN. Zero is allowed, and such a body ignores forces
  // and impulses but still takes accelerations and velocity changes.
  if (index == kNoIndex || !(mass >= 0.0f) || std::isinf(mass)) return;
  m_masses[index] = mass;
}

float PhysicsWorld::maxAngularVelocity(BodyId body) const {
  const size_t index = bodyIndex(body);
  return index == kNoIndex ? 0.0f : m_maxAngularVelocities[index];
}

void PhysicsWorld::setMaxAngularVelocity(BodyId body, float maxAngularVelocity) {
  const size_t index = bodyIndex(body);
  if (index == kNoIndex || std::isnan(maxAngularVelocity)) return;
  // A negative limit becomes 0, which stops all spin at the next step. Infinity passes and means
  // no limit.
  m_maxAngularVelocities[index] = std::max(maxAngularVelocity, 0.0f);
}

// Force and Acceleration gather until the next integrate, while Impulse and VelocityChange alter
// the velocity at once. An impulse of 6 on mass 2 adds a speed of 3.
void PhysicsWorld::addForce(BodyId body, Vec3 force, ForceMode mode) {
  const size_t index = bodyIndex(body);
  if (index == kNoIndex) return;
  const float inverseMass = m_masses[index] > 0.0f ? 1.0f / m_masses[index] : 0.0f;
  switch (mode) {
    case ForceMode::Force: m_forces[index] += force; break;
    case ForceMode::Acceleration: m_accelerations[index] += force; break;
    case ForceMode::Impulse: m_velocities[index] += force * inverseMass; break;
    case ForceMode::VelocityChange: m_velocities[index] += force; break;
  }
}

// Same split as in addForce, with inertia in place of mass. The speed limit is not applied here
// but in integrate, so a velocity read back before the step may exceed it.
void PhysicsWorld::addTorque(BodyId body, Vec3 worldTorque, ForceMode mode) {
  const size_t index = bodyIndex(body);
  if (index == kNoIndex) return;
  m_angularInput = true;
  switch (mode) {
    case ForceMode::Force: m_torques[index] += worldTorque; break;
    case ForceMode::Acceleration: m_angularAccelerations[index] += worldTorque; break;
    case ForceMode::Impulse:
      m_angularVelocities[index] += worldTorque * inverseInertia(index);
      break;
    case ForceMode::VelocityChange: m_angularVelocities[index] += worldTorque; break;
  }
}

void PhysicsWorld::addRelativeTorque(BodyId body, Vec3 localTorque, ForceMode mode) {
  const size_t index = bodyIndex(body);
  if (index == kNoIndex) return;
  // Turned to world axes with the rotation of this moment; if the body is rotated before the next
  // step, the stored torque does not turn with it.
  addTorque(body, m_rotations[index] * localTorque, mode);
}

// Treats the body as a solid sphere, inertia 2/5 * m * r^2, the same about each axis: mass 1 and
// radius 0.5 give 0.1 and so an inverse of 10. Zero mass or radius yields 0, so torques have no
// effect instead of dividing by zero.
float PhysicsWorld::inverseInertia(size_t body) {
  if (m_inertiaDirty) refreshInertiaRadii();
  const float radius = m_inertiaRadii[body];
  const float inertia = 0.4f * m_masses[body] * radius * radius;
  return inertia > 0.0f ? 1.0f / inertia : 0.0f;
}

void PhysicsWorld::refreshInertiaRadii() {
  // One pass over the colliders instead of a search per body; -1 marks "no sphere yet".
  std::fill(m_inertiaRadii.begin(), m_inertiaRadii.end(), -1.0f);
  for (const Collider& collider : m_colliders) {
    // Boxes and disabled spheres do not count. Among the spheres of one body the largest radius
    // wins, wherever their centres lie.
    if (collider.shape != Shape::Sphere || !collider.enabled) continue;
    const size_t body = bodyIndex(collider.body);
    if (body != kNoIndex) m_inertiaRadii[body] = std::max(m_inertiaRadii[body], collider.radius);
  }
  for (float& radius : m_inertiaRadii) {
    if (radius < 0.0f) radius = kDefaultInertiaRadius;
  }
  m_inertiaDirty = false;
}

size_t PhysicsWorld::bodyCount() const { return m_bodyIds.size(); }

BodyId PhysicsWorld::bodyAt(size_t denseIndex) const {
  return denseIndex < m_bodyIds.size() ? m_bodyIds[denseIndex] : BodyId{};
}

size_t PhysicsWorld::denseIndex(BodyId body) const { return bodyIndex(body); }

// This and the other spans look straight into the arrays: creating or destroying a body can
// invalidate them, and their indices hold only until the layout version changes.
std::span<const Vec3> PhysicsWorld::positions() const { return m_positions; }

std::span<const Quat> PhysicsWorld::rotations() const { return m_rotations; }

std::span<const float> PhysicsWorld::masses() const { return m_masses; }

// Writable access to the same sums that ForceMode::Acceleration adds to. The next integrate uses
// the values and clears them, so they must be written again for each step.
std::span<Vec3> PhysicsWorld::accelerations() { return m_accelerations; }

// The closest approach of the relative motion is found in closed form, so no
// step is too fast.
bool PhysicsWorld::spheresMeetDuring(Vec3 endA, Vec3 motionA, float radiusA, Vec3 endB, Vec3 motionB, float radiusB) {
  // As with boxes, an overlap at the end counts at once. This also answers pairs without relative
  // motion, for which there is no path to search.
  if (spheresOverlap(endA, radiusA, endB, radiusB)) return true;
  const Vec3 relative = motionB - motionA;
  const float lengthSquared = glm::dot(relative, relative);
  if (!(lengthSquared > 0.0f)) return false;
  const Vec3 start = (endB - endA) - relative;
  // The clamp limits the closest approach to this step. A sphere that ends 4 units past a resting
  // one after moving 8 has start -4 and relative 8, so t = 32 / 64 = 0.5 and the distance there is
  // 0: they met midway.
  const float t = std::clamp(-glm::dot(start, relative) / lengthSquared, 0.0f, 1.0f);
  const Vec3 closest = start + relative * t;
  const float reach = radiusA + radiusB;
  return glm::dot(closest, closest) < reach * reach;
}

// Moves the bodies first, then the colliders that follow them, then turns the bodies, and finally
// clears what was gathered. Contacts are left to findContactBegins, which reads the motions
// recorded here.
void PhysicsWorld::integrate(float dt) {
  const size_t count = m_bodyIds.size();
  const bool angularInput = m_angularInput;
  m_angularInput = false;
  if (dt > 0.0f) {
    for (size_t i = 0; i < count; ++i) {
      Vec3 acceleration = m_accelerations[i];
      // Most bodies get accelerations only, and then no division is needed.
      if (m_forces[i] != Vec3{0.0f} && m_masses[i] > 0.0f) acceleration += m_forces[i] * (1.0f / m_masses[i]);
      // Added up rather than assigned, so that several steps before one contact pass still sweep
      // the path from where the last pass left the body.
      m_stepMotions[i] += advance(m_positions[i], m_velocities[i], acceleration, dt);
    }
    // Followers hold dense indices of both arrays, so the list is rebuilt after any swap-removal
    // or change of attachment. Colliders whose body handle is dead are left out.
    if (m_followersDirty) {
      m_followers.clear();
      for (size_t i = 0; i < m_colliders.size(); ++i) {
        const size_t body = m_colliders[i].followsBody ? bodyIndex(m_colliders[i].body) : kNoIndex;
        if (body != kNoIndex) m_followers.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(body)});
      }
      m_followersDirty = false;
    }
    for (const Follower& follower : m_followers) {
      Collider& collider = m_colliders[follower.collider];
      if (!collider.enabled) continue;
      // The body's position is the collider's centre here, because followsBody is granted only to
      // spheres at the origin of a top-level object with its own body. Physics can then skip their
      // sync after the write-back.
      collider.centre = m_positions[follower.body];
    }
    // Most worlds hold bodies that do not turn: skip them all when no body
    // turned after the last step and nothing touched angular motion since.
    bool anyTurns = false;
    for (size_t i = 0; i < count && (m_anyTurning || angularInput); ++i) {
      Vec3 angularAcceleration = m_angularAccelerations[i];
      // Only bodies that were given a torque need their inertia.
      if (m_torques[i] != Vec3{0.0f}) angularAcceleration += m_torques[i] * inverseInertia(i);
      Vec3 w = m_angularVelocities[i] + angularAcceleration * dt;
      // A body that does not spin keeps its (already normalised) rotation.
      if (w == Vec3{0.0f}) {
        m_angularVelocities[i] = w;
        continue;
      }
      const float limit = m_maxAngularVelocities[i];
      const float speedSquared = glm::dot(w, w);
      // Shortens the vector and keeps its axis: at speed 14 with limit 7 the factor is 0.5.
      if (speedSquared > limit * limit) w *= limit / std::sqrt(speedSquared);
      m_angularVelocities[i] = w;
      anyTurns = true;
      // dq/dt = 0.5 * (0, w) * q for a world-axes angular velocity.
      const Quat q = m_rotations[i];
      // This first-order step makes the quaternion slightly longer each time, so it is normalised
      // at once; otherwise the error would build up.
      m_rotations[i] = normalizedRotation(q + (Quat{0.0f, w.x, w.y, w.z} * q) * (0.5f * dt));
    }
    m_anyTurning = anyTurns;
  } else {
    m_anyTurning = m_anyTurning || angularInput;  // what was set waits for a real step
  }
  // Done for a zero dt too, so gathered forces last for exactly one call.
  std::fill(m_accelerations.begin(), m_accelerations.end(), Vec3{0.0f});
  std::fill(m_forces.begin(), m_forces.end(), Vec3{0.0f});
  // Only torques fill these two, and they mark the input.
  if (angularInput) {
    std::fill(m_angularAccelerations.begin(), m_angularAccelerations.end(), Vec3{0.0f});
    std::fill(m_torques.begin(), m_torques.end(), Vec3{0.0f});
  }
}

// ---- Colliders ----

ColliderId PhysicsWorld::addCollider(Collider collider) {
  // The index the collider will have once appended. The handle is taken before the append, so a
  // full table leaves m_colliders and m_sweep unchanged.
  const uint32_t dense = static_cast<uint32_t>(m_colliders.size());
  collider.id = ColliderId{m_colliderHandles.add(dense)};
  if (!collider.id) return collider.id;
  // Grows with each collider and is unaffected by swaps, so it is the lasting record of creation
  // order that contact pairs and ray hits are sorted by.
  collider.serial = m_nextSerial++;
  if (collider.shape == Shape::Box) updateBoxExtent(collider);
  m_colliders.push_back(collider);
  // Appended anywhere; the next contact pass measures it and sorts it into place.
  m_sweep.push_back({.collider = dense});
  return collider.id;
}

ColliderId PhysicsWorld::createSphere(float radius, bool isTrigger, int layer, uint64_t ownerKey) {
  Collider collider;
  collider.shape = Shape::Sphere;
  collider.radius = std::fabs(radius);
  collider.trigger = isTrigger;
  // The layer is used as a shift count into 32-bit masks, so it must stay within 0 to 31; 40
  // becomes 31.
  collider.layer = std::clamp(layer, 0, 31);
  collider.ownerKey = ownerKey;
  return addCollider(collider);
}

ColliderId PhysicsWorld::createBox(Vec3 halfExtents, bool isTrigger, int layer, uint64_t ownerKey) {
  Collider collider;
  collider.shape = Shape::Box;
  collider.halfExtents = glm::abs(halfExtents);
  collider.trigger = isTrigger;
  collider.layer = std::clamp(layer, 0, 31);
  collider.ownerKey = ownerKey;
  return addCollider(collider);
}

// Moves the last collider into the gap as destroyBody does, but m_sweep and m_followers also hold
// dense indices: the first is mended here, the second is rebuilt by the next integrate.
void PhysicsWorld::destroyCollider(ColliderId collider) {
  const size_t index = colliderIndex(collider);
  if (index == kNoIndex) return;
  const uint32_t removed = static_cast<uint32_t>(index);
  const uint32_t last = static_cast<uint32_t>(m_colliders.size() - 1);
  const ColliderId moved = m_colliders.back().id;
  swapRemove(m_colliders, index);
  m_colliderHandles.remove(collider.value);
  if (moved != collider) m_colliderHandles.move(moved.value, removed);
  // Keep the sweep order: drop the removed entry and rename the moved one.
  auto out = m_sweep.begin();
  for (SweepEntry entry : m_sweep) {
    // Tested before the rename: when the removed collider was also the last, its entry has to go,
    // not be renamed. Writing in place works because `out` does not get ahead of the entry being
    // read.
    if (entry.collider == removed) continue;
    if (entry.collider == last) entry.collider = removed;
    *out++ = entry;
  }
  m_sweep.erase(out, m_sweep.end());
  // Pairs of the removed collider simply do not reappear in the next pass.
  m_inertiaDirty = true;
  m_followersDirty = true;
}

bool PhysicsWorld::isValid(ColliderId collider) const {
  return colliderIndex(collider) != kNoIndex;
}

void PhysicsWorld::updateBoxExtent(Collider& box) {
  const glm::mat3 axes = glm::mat3_cast(box.rotation);
  box.boxExtent = glm::abs(axes[0]) * box.halfExtents.x + glm::abs(axes[1]) * box.halfExtents.y +
                  glm::abs(axes[2]) * box.halfExtents.z;
  box.boxReach = std::fabs(glm::dot(axes[0], kSweepDirection)) * box.halfExtents.x +
                 std::fabs(glm::dot(axes[1], kSweepDirection)) * box.halfExtents.y +
                 std::fabs(glm::dot(axes[2], kSweepDirection)) * box.halfExtents.z;
}

void PhysicsWorld::setSpherePose(ColliderId sphere, Vec3 worldCentre, float worldRadius) {
  const size_t index = colliderIndex(sphere);
  if (index == kNoIndex || m_colliders[index].shape != Shape::Sphere) return;
  Collider& collider = m_colliders[index];
  collider.centre = worldCentre;
  const float radius = std::fabs(worldRadius);
  if (radius != collider.radius && collider.body) m_inertiaDirty = true;
  collider.radius = radius;
}

// Sets everything about a sphere with a single handle lookup. The result tells the component
// whether the world will move the collider itself; that needs a live body as well as the caller's
// wish.
bool PhysicsWorld::setSphereState(ColliderId sphere, Vec3 worldCentre, float worldRadius, int layer,
                                  bool isTrigger, bool enabled, bool followBody) {
  const size_t index = colliderIndex(sphere);
  if (index == kNoIndex || m_colliders[index].shape != Shape::Sphere) return false;
  Collider& collider = m_colliders[index];
  const float radius = std::fabs(worldRadius);
  // Marked only on a real change, because each mark costs a pass over all colliders at the next
  // torque. The centre has no part in the inertia.
  if ((radius != collider.radius || enabled != collider.enabled) && collider.body) m_inertiaDirty = true;
  collider.enabled = enabled;
  collider.layer = std::clamp(layer, 0, 31);
  collider.trigger = isTrigger;
  const bool follows = followBody && bodyIndex(collider.body) != kNoIndex;
  if (follows != collider.followsBody) m_followersDirty = true;
  collider.followsBody = follows;
  if (!enabled) return collider.followsBody;
  collider.centre = worldCentre;
  collider.radius = radius;
  return collider.followsBody;
}

void PhysicsWorld::setBoxPose(ColliderId box, Vec3 worldCentre, Quat worldRotation,
                              Vec3 worldHalfExtents) {
  const size_t index = colliderIndex(box);
  if (index == kNoIndex || m_colliders[index].shape != Shape::Box) return;
  Collider& collider = m_colliders[index];
  collider.centre = worldCentre;
  // The box tests use the conjugate as the inverse, which holds for unit quaternions only.
  collider.rotation = normalizedRotation(worldRotation);
  collider.halfExtents = glm::abs(worldHalfExtents);
  updateBoxExtent(collider);
}

void PhysicsWorld::setColliderEnabled(ColliderId collider, bool enabled) {
  const size_t index = colliderIndex(collider);
  // Boxes send their state in every sync, so leaving early when nothing changed spares needless
  // inertia passes.
  if (index == kNoIndex || m_colliders[index].enabled == enabled) return;
  m_colliders[index].enabled = enabled;
  m_inertiaDirty = true;
}

void PhysicsWorld::setColliderLayer(ColliderId collider, int layer) {
  const size_t index = colliderIndex(collider);
  if (index != kNoIndex) m_colliders[index].layer = std::clamp(layer, 0, 31);
}

void PhysicsWorld::setColliderTrigger(ColliderId collider, bool isTrigger) {
  const size_t index = colliderIndex(collider);
  if (index != kNoIndex) m_colliders[index].trigger = isTrigger;
}

void PhysicsWorld::attachToBody(ColliderId collider, BodyId body) {
  const size_t index = colliderIndex(collider);
  if (index == kNoIndex) return;
  m_colliders[index].body = body;
  m_colliders[index].followsBody = false;  // until told to follow this body
  m_followersDirty = true;
  m_inertiaDirty = true;
}

uint64_t PhysicsWorld::ownerKey(ColliderId collider) const {
  const size_t index = colliderIndex(collider);
  return index == kNoIndex ? 0 : m_colliders[index].ownerKey;
}

int PhysicsWorld::layer(ColliderId collider) const {
  const size_t index = colliderIndex(collider);
  // -1 cannot be mistaken for a layer, as stored layers run from 0 to 31.
  return index == kNoIndex ? -1 : m_colliders[index].layer;
}

bool PhysicsWorld::isTrigger(ColliderId collider) const {
  const size_t index = colliderIndex(collider);
  return index != kNoIndex && m_colliders[index].trigger;
}

bool PhysicsWorld::isEnabled(ColliderId collider) const {
  const size_t index = colliderIndex(collider);
  return index != kNoIndex && m_colliders[index].enabled;
}

BodyId PhysicsWorld::attachedBody(ColliderId collider) const {
  const size_t index = colliderIndex(collider);
  // The collider keeps its handle when the body is destroyed, so it is checked here and a dead one
  // is reported as no body.
  if (index == kNoIndex || !isValid(m_colliders[index].body)) return BodyId{};
  return m_colliders[index].body;
}

// Keeps the table symmetric: for layers 2 and 5 it changes bit 5 of row 2 and bit 2 of row 5. The
// contact pass reads just the row of whichever collider comes first in the sweep, so a one-sided
// change would make results depend on position.
void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  const uint32_t bitA = 1u << a;
  const uint32_t bitB = 1u << b;
  if (collide) {
    m_layerCollisions[static_cast<size_t>(a)] |= bitB;
    m_layerCollisions[static_cast<size_t>(b)] |= bitA;
  } else {
    m_layerCollisions[static_cast<size_t>(a)] &= ~bitB;
    m_layerCollisions[static_cast<size_t>(b)] &= ~bitA;
  }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (m_layerCollisions[static_cast<size_t>(a)] >> b) & 1u;
}

// Works in four stages: refresh and sort the sweep intervals, test the candidate pairs exactly,
// order those that met by creation, and compare them with the overlaps kept from the previous
// call. It uses up the recorded motions and replaces those overlaps, so it belongs once after the
// integration and collider sync of a step.
void PhysicsWorld::findContactBegins(std::vector<ContactBegin>& out) {
  out.clear();

  // Refresh the intervals in place, then insertion-sort: the order of the previous
  // call is nearly right when things move coherently, which makes this near-linear.
  // Each interval covers the collider's whole path since the last call: from
  // where its body's integration found it to where it is now.
  for (SweepEntry& entry : m_sweep) {
    const Collider& collider = m_colliders[entry.collider];
    const bool sphere = collider.shape == Shape::Sphere;
    const Vec3 extent = sphere ? Vec3{collider.radius} : collider.boxExtent;
    const float reach = sphere ? collider.radius : collider.boxReach;
    const size_t body = collider.body ? bodyIndex(collider.body) : kNoIndex;
    const Vec3 motion = body == kNoIndex ? Vec3{0.0f} : m_stepMotions[body];
    // Steps back from the present centre by the body's integrated motion; colliders without a live
    // body count as resting.
    const Vec3 start = collider.centre - motion;
    const Vec3 low = glm::min(start, collider.centre);
    const Vec3 high = glm::max(start, collider.centre);
    // Widened by a few units in the last place so that rounding in the
    // projection never drops a pair the exact test would find overlapping.
    const float along = glm::dot(collider.centre, kSweepDirection);
    const float alongStart = glm::dot(start, kSweepDirection);
    const float slack = (std::max(std::fabs(along), std::fabs(alongStart)) + reach) * 1.0e-6f;
    entry.sweepMin = std::min(along, alongStart) - reach - slack;
    entry.sweepMax = std::max(along, alongStart) + reach + slack;
    entry.minX = low.x - extent.x;
    entry.maxX = high.x + extent.x;
    entry.minY = low.y - extent.y;
    entry.maxY = high.y + extent.y;
    entry.minZ = low.z - extent.z;
    entry.maxZ = high.z + extent.z;
    entry.motion = motion;
    // Layer and flags are copied so that most pairs can be rejected from the sweep array without
    // fetching either collider.
    entry.layer = static_cast<uint8_t>(collider.layer);
    entry.trigger = collider.trigger;
    entry.enabled = collider.enabled;
  }
  // The motion is swept once; the next call sweeps only what integrates after this one.
  std::fill(m_stepMotions.begin(), m_stepMotions.end(), Vec3{0.0f});
  for (size_t i = 1; i < m_sweep.size(); ++i) {
    if (!(m_sweep[i - 1].sweepMin > m_sweep[i].sweepMin)) continue;  // in place already: the common case
    const SweepEntry entry = m_sweep[i];
    size_t j = i;
    // Shifts larger entries up by one until the place is found. Equal keys stay in their order.
    for (; j > 0 && m_sweep[j - 1].sweepMin > entry.sweepMin; --j) m_sweep[j] = m_sweep[j - 1];
    m_sweep[j] = entry;
  }

  m_pairs.clear();
  const size_t count = m_sweep.size();
  for (size_t i = 0; i < count; ++i) {
    const SweepEntry& first = m_sweep[i];
    if (!first.enabled) continue;
    const uint32_t collidesWith = m_layerCollisions[first.layer];
    // The entries are sorted by sweepMin, so once one starts beyond the end of `first`, all later
    // ones do too and the search can stop.
    for (size_t j = i + 1; j < count && m_sweep[j].sweepMin < first.sweepMax; ++j) {
      const SweepEntry& second = m_sweep[j];
      if (!second.enabled || !(first.trigger || second.trigger) || !((collidesWith >> second.layer) & 1u)) continue;
      // The swept bounds must overlap on all three world axes. Bounds that only touch are dropped,
      // in keeping with the strict exact tests.
      if (first.maxX <= second.minX || second.maxX <= first.minX || first.maxY <= second.minY || second.maxY <= first.minY || first.maxZ <= second.minZ ||
          second.maxZ <= first.minZ) {
        continue;
      }
      const Collider& a = m_colliders[first.collider];
      const Collider& b = m_colliders[second.collider];
      bool met = false;
      bool overlapsNow = false;
      if (a.shape == Shape::Sphere && b.shape == Shape::Sphere) {
        met = spheresMeetDuring(a.centre, first.motion, a.radius, b.centre, second.motion, b.radius);
        // Nothing is lost by asking for `met` first, as the swept test already returns true for
        // any overlap at the end.
        overlapsNow = met && spheresOverlap(a.centre, a.radius, b.centre, b.radius);
      } else if (a.shape == Shape::Sphere) {
        // A box is met in its own frame: only the sphere's motion relative to it counts.
        const Vec3 motion = first.motion - second.motion;
        met = sphereMeetsBoxDuring(a.centre, motion, a.radius, b.centre, b.rotation, b.halfExtents);
        overlapsNow = met && sphereOverlapsBox(a.centre, a.radius, b.centre, b.rotation, b.halfExtents);
      } else if (b.shape == Shape::Sphere) {
        const Vec3 motion = second.motion - first.motion;
        met = sphereMeetsBoxDuring(b.centre, motion, b.radius, a.centre, a.rotation, a.halfExtents);
        overlapsNow = met && sphereOverlapsBox(b.centre, b.radius, a.centre, a.rotation, a.halfExtents);
      }
      if (!met) continue;
      const Collider& earlier = a.serial < b.serial ? a : b;
      const Collider& later = a.serial < b.serial ? b : a;
      // The earlier serial fills the upper half, so ascending keys order pairs by the earlier
      // collider and then by the later one. Serials 3 and 7 give 3 * 2^32 + 7, whichever of the
      // two came first in the sweep.
      m_pairs.push_back({(uint64_t{earlier.serial} << 32) | later.serial, earlier.id, later.id, overlapsNow});
    }
  }
  // Makes the reported order independent of positions, and gives the merge below the ascending
  // keys it needs.
  std::sort(m_pairs.begin(), m_pairs.end(),
            [](const Pair& x, const Pair& y) { return x.key < y.key; });

  // Begins are the pairs that met since the previous call and did not overlap
  // at it; the pairs still overlapping now are what the next call compares with.
  auto previous = m_previousPairs.begin();
  // Both lists ascend by key, so one walk through each is enough: `previous` moves forward and
  // does not return.
  for (const Pair& pair : m_pairs) {
    while (previous != m_previousPairs.end() && previous->key < pair.key) ++previous;
    if (previous == m_previousPairs.end() || previous->key != pair.key) {
      out.push_back({pair.first, pair.second});
    }
  }
  // A pair that merely passed through during the step was reported but is not kept, so it begins
  // anew if it meets again in the next one.
  std::erase_if(m_pairs, [](const Pair& pair) { return !pair.overlapsNow; });
  // Swapping instead of copying lets both vectors keep their capacity from call to call.
  std::swap(m_pairs, m_previousPairs);
}

void PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                              std::vector<RayHit>& out) const {
  out.clear();
  const Vec3 unit = normalizedOrZero(direction);
  // A direction too short to normalise gives no hits, nor does a negative or NaN distance. An
  // infinite distance is accepted.
  if (unit == Vec3{0.0f} || !(maxDistance >= 0.0f)) return;
  for (const Collider& collider : m_colliders) {
    // Trigger colliders are hit like the others; only the enabled state and the layer filter here.
    if (!collider.enabled || ((layerMask >> collider.layer) & 1u) == 0) continue;
    const float distance =
        collider.shape == Shape::Sphere
            ? raySphere(origin, unit, collider.centre, collider.radius)
            : rayBox(origin, unit, collider.centre, collider.rotation, collider.halfExtents);
    // The tests return a negative value for a miss or a start inside the shape, so such colliders
    // are not reported. A hit at exactly maxDistance is.
    if (distance >= 0.0f && distance <= maxDistance) {
      out.push_back({origin + unit * distance, distance, collider.id});
    }
  }
  // Dense order is scrambled by swap-removal; creation order is the serial.
  auto serial = [this](const RayHit& hit) { return m_colliders[colliderIndex(hit.collider)].serial; };
  std::sort(out.begin(), out.end(),
            [&](const RayHit& x, const RayHit& y) { return serial(x) < serial(y); });
}

}  // namespace platform
