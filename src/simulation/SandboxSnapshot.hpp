// The complete simulated state of the sandbox between two frames, and the two
// operations on it: capture from the running scene and restore into it.
//
// Restoring gives an exact continuation: run on from a restored snapshot with
// no input, the bodies are bit for bit those of the run it was taken from at
// the same game times. That is why it holds more than the bodies: both random
// generators (the runtime's, which mergers, rings and particle seeds draw
// from, and the name generator), the clock's game time with the part of a step
// it owed, the registry's order (which the gravity sums and the order of
// contacts follow), the followed body, the last spawn and the undo stack as
// indices into the body list.
//
// A restore makes every body anew, in registry order, after deleting the
// current ones: the new colliders are then created in that order, which is
// the order contacts are reported in, as it was for the originals.
#pragma once

#include "platform/core/Random.hpp"
#include "simulation/BodySnapshot.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class Application;
}

namespace accretion {

class GravityManager;

struct SandboxSnapshot {
  double time = 0.0;                // game time
  double physicsAccumulator = 0.0;  // game time owed to the next physics step
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.01f;
  std::vector<BodySnapshot> bodies;  // in registry order
  int32_t followed = -1;             // index in bodies; -1: nothing followed
  int32_t lastSpawn = -1;            // index in bodies; -1: gone or none
  // The undo stack from the oldest action: the member count of each, and the
  // members one after another as indices in bodies (-1: no longer a body).
  std::vector<uint32_t> undoSizes;
  std::vector<int32_t> undoMembers;
  platform::Random random;
  std::optional<platform::Random> names;
};

// Scratch storage of capture, kept between captures so that a warm capture
// allocates nothing: body records that a snapshot with fewer bodies gave up
// wait here, strings and all, for the next snapshot with more.
struct SnapshotScratch {
  std::vector<std::pair<uint64_t, int32_t>> indexOfHost;  // host object id, index in bodies
  std::vector<BodySnapshot> spareBodies;
};

// Fills `out` from the scene of `registry`. Reuses the storage of `out`.
void captureSandbox(const GravityManager& registry, SandboxSnapshot& out, SnapshotScratch& scratch);
// Replaces the bodies, the followed body, the undo stack, the clock and the
// random generators by those of `snapshot`. The list of bodies and the counter
// hear of it through OnDestroyedAll, OnCreatedObject and OnUpdateCounter.
void restoreSandbox(GravityManager& registry, const SandboxSnapshot& snapshot);

}  // namespace accretion
