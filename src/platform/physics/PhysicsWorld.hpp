// Pure-data physics world: rigid bodies, trigger colliders, contact begins and ray casts.
//
// The world knows nothing of scene objects. The runtime copies poses in before a step
// (setPosition / setSpherePose / setBoxPose ...), calls integrate() and
// findContactBegins(), then copies poses and contact records out. There is no built-in
// gravity, no drag and no collision response: colliders only detect overlaps.
//
// Handles: BodyId and ColliderId are 32-bit handles (slot and generation). The value 0
// is "none". A handle stays valid until its object is destroyed; a destroyed handle
// never becomes valid again, not even after its slot is reused (a slot whose
// generations run out is retired rather than recycled). Every call given a stale or
// none handle is ignored: setters do nothing, getters return the documented default.
// At most 2^20 bodies and 2^20 colliders exist at once; beyond that create* return none.
//
// Allocation: storage is reserved in the constructor. integrate(), findContactBegins()
// and raycastAll() allocate nothing as long as the counts stay within what has been
// reserved or reached before, and the caller reuses its output vectors.
//
// The world is single-threaded; no call may run concurrently with another.
#pragma once

#include "platform/math/Math.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

struct BodyId {
  uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(BodyId, BodyId) = default;
};

struct ColliderId {
  uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(ColliderId, ColliderId) = default;
};

// Force: divided by mass, applied over the next integrate.
// Acceleration: applied over the next integrate, mass ignored.
// Impulse: divided by mass, changes the velocity at once.
// VelocityChange: changes the velocity at once, mass ignored.
// For torques read "inertia" for "mass".
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct RayHit {
  Vec3 point{0.0f};
  float distance = 0.0f;  // along the normalised ray direction
  ColliderId collider;
};

// Two colliders that overlap now and did not at the previous findContactBegins().
struct ContactBegin {
  ColliderId first;   // the earlier-created collider
  ColliderId second;  // the later-created collider
  friend bool operator==(const ContactBegin&, const ContactBegin&) = default;
};

class PhysicsWorld {
 public:
  static constexpr size_t kNoIndex = static_cast<size_t>(-1);
  static constexpr float kDefaultMaxAngularVelocity = 7.0f;  // rad/s

  explicit PhysicsWorld(size_t reserveBodies = 512, size_t reserveColliders = 1024);

  // ---- Bodies ----
  // A new body sits at the origin, unrotated, at rest, with mass 1 and a maximum
  // angular speed of 7 rad/s. Returns none when the handle space is exhausted.
  BodyId createBody();
  // Colliders attached to the body become unattached.
  void destroyBody(BodyId body);
  bool isValid(BodyId body) const;

  // Stale handles read as zero vectors, identity rotation, mass 0, max angular speed 0.
  Vec3 position(BodyId body) const;
  // Position and rotation in one lookup; false (outputs untouched) for a stale handle.
  bool pose(BodyId body, Vec3& position, Quat& rotation) const;
  void setPosition(BodyId body, Vec3 position);
  Quat rotation(BodyId body) const;
  // Stored normalised; a zero quaternion becomes identity.
  void setRotation(BodyId body, Quat rotation);
  Vec3 velocity(BodyId body) const;
  void setVelocity(BodyId body, Vec3 velocity);
  // World axes, rad/s. Clamped to the maximum angular speed in integrate(), not here.
  Vec3 angularVelocity(BodyId body) const;
  void setAngularVelocity(BodyId body, Vec3 angularVelocity);
  // Mass 0 is allowed: Force and Impulse forces and torques then do nothing, while
  // Acceleration and VelocityChange still work. Negative, infinite or NaN masses are ignored.
  float mass(BodyId body) const;
  void setMass(BodyId body, float mass);
  // Negative values are clamped to 0 (no rotation at all); NaN is ignored.
  float maxAngularVelocity(BodyId body) const;
  void setMaxAngularVelocity(BodyId body, float maxAngularVelocity);

  // Puts back a pose read from this world: stored as given, not renormalised,
  // so a body restored from a snapshot moves on exactly as it would have.
  void restorePose(BodyId body, Vec3 position, Quat rotation);
  // The torque (world axes) added with ForceMode::Force since the last integrate.
  Vec3 pendingTorque(BodyId body) const;

  void addForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
  // The body's inertia is that of a solid sphere, 0.4 * mass * r^2, with r the world
  // radius of the largest enabled sphere collider attached to it (0.5 when there is
  // none). With zero inertia, Force and Impulse torques do nothing.
  void addTorque(BodyId body, Vec3 worldTorque, ForceMode mode = ForceMode::Force);
  // As addTorque, with the torque given in the body's own axes (its current rotation).
  void addRelativeTorque(BodyId body, Vec3 localTorque, ForceMode mode = ForceMode::Force);

  // ---- Bulk access, for kernels such as mutual gravity ----
  // Live bodies are stored densely at indices 0 .. bodyCount()-1 and the spans below
  // are indexed the same way. Destroying a body moves the last body into its index, so
  // dense indices (and the spans) are only valid until the next createBody/destroyBody.
  size_t bodyCount() const;
  // Changes whenever a destroy may have moved a body to another dense index.
  uint64_t layoutVersion() const { return m_layoutVersion; }
  BodyId bodyAt(size_t denseIndex) const;     // none when out of range
  size_t denseIndex(BodyId body) const;       // kNoIndex for a stale handle
  std::span<const Vec3> positions() const;
  std::span<const Quat> rotations() const;
  std::span<const float> masses() const;
  // The acceleration accumulator shared with addForce(..., Acceleration): add to it.
  // integrate() consumes it and resets it to zero.
  std::span<Vec3> accelerations();

  // All a kernel over every body at once (mutual gravity) may touch: positions
  // and masses to read and the acceleration accumulator to add to, by dense
  // index, with the layout version those indices belong to. It reads the world
  // at each call, so spans taken from it last as long as the layout version.
  class BodyArrays {
   public:
    std::span<const Vec3> positions() const { return m_world->m_positions; }
    std::span<const float> masses() const { return m_world->m_masses; }
    std::span<Vec3> accelerations() const { return m_world->m_accelerations; }
    uint64_t layoutVersion() const { return m_world->m_layoutVersion; }
    size_t indexOf(BodyId body) const { return m_world->bodyIndex(body); }  // kNoIndex for a stale handle

   private:
    friend class PhysicsWorld;
    explicit BodyArrays(PhysicsWorld& world) : m_world(&world) {}
    PhysicsWorld* m_world;
  };
  BodyArrays bodyArrays() { return BodyArrays(*this); }

  // Semi-implicit Euler step of every body:
  //   v += (accumulated acceleration + accumulated force / mass) * dt;  x += v * dt;
  //   w += (accumulated angular acceleration + accumulated torque / inertia) * dt,
  //   w clamped to the max angular speed (by length), then the rotation advanced by w
  //   and renormalised. Spheres set to follow their body move to its new position.
  //   Accumulators are cleared afterwards.
  // A dt that is not positive (or NaN) moves nothing but still clears the accumulators.
  void integrate(float dt);
  // The linear part of that step for one body; returns how far it moved. Exposed
  // so that a prediction of the world's future integrates exactly as it does.
  static Vec3 advance(Vec3& position, Vec3& velocity, Vec3 acceleration, float dt) {
    velocity += acceleration * dt;
    const Vec3 motion = velocity * dt;
    position += motion;
    return motion;
  }
  // The sphere-sphere rule of findContactBegins(): whether two spheres meet at
  // any moment while their centres move in straight lines by `motionA` and
  // `motionB` to their end positions (strict overlap, as there).
  static bool spheresMeetDuring(Vec3 endA, Vec3 motionA, float radiusA, Vec3 endB, Vec3 motionB, float radiusB);

  // ---- Colliders ----
  // A new collider is enabled, centred at the origin, unrotated, unattached, with the
  // given size as its world size. Negative sizes are used as their magnitude; layers
  // outside 0..31 are clamped into that range. Returns none when handles are exhausted.
  ColliderId createSphere(float radius, bool isTrigger, int layer, uint64_t ownerKey);
  ColliderId createBox(Vec3 halfExtents, bool isTrigger, int layer, uint64_t ownerKey);
  // Its contacts end silently: no record is produced for them.
  void destroyCollider(ColliderId collider);
  bool isValid(ColliderId collider) const;

  // World pose. Each is ignored for a collider of the other shape.
  void setSpherePose(ColliderId sphere, Vec3 worldCentre, float worldRadius);
  // Everything a sphere takes from its object, in one call (one lookup): the
  // runtime syncs every collider before each contact pass. With `followBody`,
  // integrate() moves the sphere's centre to its attached body's position from
  // then on (until the next call says otherwise); returns whether it does,
  // which needs an attached live body.
  bool setSphereState(ColliderId sphere, Vec3 worldCentre, float worldRadius, int layer, bool isTrigger,
                      bool enabled, bool followBody = false);
  void setBoxPose(ColliderId box, Vec3 worldCentre, Quat worldRotation, Vec3 worldHalfExtents);
  // A disabled collider takes no part in contacts or ray casts, and its contacts end
  // silently; enabling it while it overlaps something yields a new contact begin.
  void setColliderEnabled(ColliderId collider, bool enabled);
  void setColliderLayer(ColliderId collider, int layer);
  void setColliderTrigger(ColliderId collider, bool isTrigger);
  // The body whose inertia the collider shapes; none detaches.
  void attachToBody(ColliderId collider, BodyId body);

  // Stale handles read as owner key 0, layer -1, not a trigger, disabled, no body.
  uint64_t ownerKey(ColliderId collider) const;
  int layer(ColliderId collider) const;
  bool isTrigger(ColliderId collider) const;
  bool isEnabled(ColliderId collider) const;
  BodyId attachedBody(ColliderId collider) const;  // none once that body is destroyed

  // Whether colliders of layers `a` and `b` take part in contacts with each
  // other (all pairs of layers do until told otherwise). Ray casts ignore it.
  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;

  // Clears `out`, then lists each pair of enabled colliders, at least one a trigger,
  // whose layers collide, that met at some moment since the previous call and did
  // not overlap at it. The path tested is the motion integrate() gave since the
  // previous call: a collider attached to a body is taken to have moved with it
  // in a straight line to where it is now, an unattached one to have stayed put.
  // So a pair that a fast step carries through each other still begins a
  // contact, and so does a pair made overlapping. Overlap is strict: surfaces
  // that only touch do not overlap. Tested shapes are sphere-sphere and
  // sphere-box (oriented); two boxes never overlap.
  // Order: ascending by the earlier-created collider, then by the later-created one
  // (creation order is a 32-bit serial: it holds for the first 2^32 colliders created).
  void findContactBegins(std::vector<ContactBegin>& out);

  // Clears `out`, then lists every enabled collider on a layer in `layerMask`
  // (bit i = layer i) whose surface the ray enters within `maxDistance` (inclusive; a
  // negative or NaN distance gives no hits). The direction is normalised; a (nearly)
  // zero one gives no hits. A ray starting inside or on a collider does not hit it.
  // Hits are listed in collider creation order, not by distance, so a caller picking
  // the nearest with a strict "<" keeps the earliest-created on ties.
  void raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                  std::vector<RayHit>& out) const;

 private:
  // Slot map from handle values to dense indices, shared by bodies and colliders.
  class HandleTable {
   public:
    explicit HandleTable(size_t reserve);
    uint32_t add(uint32_t denseIndex);  // the new handle value, 0 when exhausted
    uint32_t find(uint32_t handle) const;  // the dense index, or kNone
    void remove(uint32_t handle);
    void move(uint32_t handle, uint32_t denseIndex);
    static constexpr uint32_t kNone = ~0u;

   private:
    struct Slot {
      uint32_t dense = kNone;
      uint32_t generation = 1;
    };
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
  };

  enum class Shape : uint8_t { Sphere, Box };

  struct Collider {
    ColliderId id;
    uint32_t serial = 0;  // creation order; never reused
    Shape shape = Shape::Sphere;
    bool trigger = false;
    bool enabled = true;
    bool followsBody = false;  // a sphere whose centre integrate() keeps at its body
    int layer = 0;
    uint64_t ownerKey = 0;
    BodyId body;
    Vec3 centre{0.0f};
    float radius = 0.0f;
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 halfExtents{0.0f};
    // A box's world half-size along the axes and along the sweep direction,
    // kept with its pose (a sphere's are its radius).
    Vec3 boxExtent{0.0f};
    float boxReach = 0.0f;
  };

  // One collider in the broad-phase order: its bounds and what the pair test
  // needs, copied in so the sweep reads one small array instead of the colliders.
  struct SweepEntry {
    float sweepMin = 0.0f;
    float sweepMax = 0.0f;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;
    Vec3 motion{0.0f};      // of its body since the last contact pass
    uint32_t collider = 0;  // dense index
    uint8_t layer = 0;
    bool trigger = false;
    bool enabled = false;
  };

  struct Pair {
    uint64_t key = 0;  // earlier serial in the high half
    ColliderId first;
    ColliderId second;
    bool overlapsNow = false;  // not only met on the way
  };

  size_t bodyIndex(BodyId body) const;
  size_t colliderIndex(ColliderId collider) const;
  ColliderId addCollider(Collider collider);
  static void updateBoxExtent(Collider& box);
  float inverseInertia(size_t body);
  void refreshInertiaRadii();

  HandleTable m_bodyHandles;
  std::vector<BodyId> m_bodyIds;
  std::vector<Vec3> m_positions;
  std::vector<Quat> m_rotations;
  std::vector<Vec3> m_velocities;
  std::vector<Vec3> m_angularVelocities;
  std::vector<float> m_masses;
  std::vector<float> m_maxAngularVelocities;
  std::vector<Vec3> m_accelerations;
  std::vector<Vec3> m_forces;
  std::vector<Vec3> m_angularAccelerations;
  std::vector<Vec3> m_torques;
  std::vector<float> m_inertiaRadii;  // valid while !m_inertiaDirty
  // How far each body moved by integration since the last contact pass.
  std::vector<Vec3> m_stepMotions;
  bool m_inertiaDirty = true;
  uint64_t m_layoutVersion = 0;
  // Whether a body turned in the last step, and whether angular velocity or
  // torque was touched since: when neither, the angular pass has nothing to do.
  bool m_anyTurning = false;
  bool m_angularInput = false;

  HandleTable m_colliderHandles;
  std::vector<Collider> m_colliders;
  // The spheres that follow their body, by dense indices; rebuilt when a
  // collider or body is destroyed or a sphere starts or stops following.
  struct Follower {
    uint32_t collider;
    uint32_t body;
  };
  std::vector<Follower> m_followers;
  bool m_followersDirty = false;
  uint32_t m_nextSerial = 1;
  std::vector<SweepEntry> m_sweep;  // kept sorted by sweepMin between calls
  std::vector<Pair> m_pairs;        // overlapping now
  std::vector<Pair> m_previousPairs;
  // Bit j of entry i: layers i and j collide.
  std::array<uint32_t, 32> m_layerCollisions;
};

}  // namespace platform
