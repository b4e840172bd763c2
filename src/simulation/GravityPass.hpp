// The once-per-step mutual gravity of the registered bodies: every pulling
// body (started, enabled, not being destroyed) accelerates every listed body
// towards itself by the pair formula of GravityForce::getGravitationalForce.
//
// The result is the same as each pulling body walking the list on its own,
// but all pairs are computed at once by the kernel (GravityKernel.hpp), which
// shares the work of each pair, and the pass reads positions and masses from
// the physics world's body arrays and adds to its acceleration accumulator
// directly. The list resolved to dense body indices is cached and rebuilt only
// when something it depends on may have changed.
//
// A pulling body outside the list still pulls every listed body. The pass
// knows there is none when the listed bodies that pull are as many as
// GravityForce counts pulling bodies in all, so the usual step, and one after a
// merger whose absorbed body waits for the end of the frame, looks at nothing
// but the list; only when the counts differ does it search the scene.
#pragma once

#include "platform/core/Object.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "simulation/GravityKernel.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {
class Scene;
class Transform;
}  // namespace platform

namespace accretion {

class GravityForce;

class GravityPass {
 public:
  // Adds the pulls of physics step `step` to the accelerations of the listed
  // bodies; a second call for the same step does nothing. Allocates nothing
  // once the list has been resolved at its size.
  void run(int64_t step, std::span<const platform::Ref<GravityForce>> listed, platform::PhysicsWorld::BodyArrays world,
           platform::Scene& scene);

 private:
  struct Entry {
    GravityForce* body;
    const platform::Transform* placement;
    size_t physicsIndex;  // of its rigid body in the physics world
    platform::ObjectId rigidbody;  // what the body's references named when this was made
    platform::ObjectId transform;
    // Without a parent, the transform's position is its rigid body's, which
    // the physics world holds in a contiguous array.
    bool topLevel;
  };

  // Whether the resolved lists below still describe `listed`: same list,
  // nothing destroyed, no body moved in the physics world, no transform
  // re-parented.
  bool current(std::span<const platform::Ref<GravityForce>> listed, const platform::PhysicsWorld::BodyArrays& world) const;
  void resolve(std::span<const platform::Ref<GravityForce>> listed, const platform::PhysicsWorld::BodyArrays& world);
  // Stamps the gathered bodies and copies their state into m_arrays; false,
  // with the work unfinished, when a body's references no longer match.
  // Counts in m_pullingListed the distinct listed bodies that pull.
  bool gather(const platform::PhysicsWorld::BodyArrays& world, int64_t step);
  // Has every pulling body of `scene` that was not found in the list pull the
  // listed bodies on its own.
  static void pullFromOutsideTheList(std::span<const platform::Ref<GravityForce>> listed, platform::Scene& scene,
                                     int64_t step);

  int64_t m_step = -1;
  GravityArrays m_arrays;
  // `listed` resolved: the live listed bodies that have a rigid body and a
  // transform, matching m_arrays' indices, and those that have not. Rebuilt
  // whenever current() says so, which keeps the raw pointers live.
  std::vector<Entry> m_entries;
  std::vector<GravityForce*> m_listedOnly;
  std::vector<platform::ObjectId> m_resolvedList;
  uint64_t m_resolvedDestroyedCount = 0;
  uint64_t m_resolvedLayout = 0;
  uint64_t m_resolvedHierarchy = 0;
  bool m_resolved = false;
  int m_pullingListed = 0;
};

}  // namespace accretion
