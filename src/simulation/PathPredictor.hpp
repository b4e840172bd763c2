// The future of a body that does not exist yet: where a body launched now
// would go under the sandbox's gravity, step by step, and what ends its path.
//
// It works on its own copy of the registered bodies' state and never touches
// the simulation. The registered bodies' own future is integrated once (begin
// then extend, which may be spread over frames) and kept as positions per
// step; each prediction of a launch then runs only the launched body against
// those positions, so a pointer that moves costs one body's path, not the
// world's. The launched body's pull on the others is left out: exact for a
// body that does not pull (below the gravity threshold), close otherwise.
//
// Exactness: the gravity terms and their order are the gravity pass's
// (GravityArrays), the step is the physics world's (PhysicsWorld::advance),
// contacts are its sphere-sphere rule (PhysicsWorld::spheresMeetDuring). What
// is not modelled: mergers among the other bodies and the speed cap, which
// the simulation applies and which make the prediction drift from the run;
// the owner notices (matches()) and begins again.
//
// Allocation: begin() sizes everything for its body count and horizon; extend()
// and predict() allocate nothing after that.
#pragma once

#include "platform/math/Math.hpp"
#include "simulation/GravityKernel.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace accretion {

class PathPredictor {
 public:
  using Vec3 = platform::Vec3;

  // One registered body, in the registry's order.
  struct Body {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float mass = 0.0f;
    float radius = 0.0f;  // of its contact sphere
    bool pulls = false;   // its gravity is enabled
  };

  // The body a release would make, as the release would make it.
  struct Launch {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float mass = 0.0f;
    float radius = 0.0f;
  };

  enum class Ending { Horizon, Merger };

  struct Path {
    // points[0] is the start; points[k] the position after k steps.
    std::vector<Vec3> points;
    Ending ending = Ending::Horizon;
    size_t hitBody = 0;        // with a merger: the body it meets, by index
    float orbitPeriod = 0.0f;  // seconds; 0 when the path does not close
    float step = 0.0f;         // seconds per point
  };

  // Takes the bodies' state at physics step `step` (the state after it) and
  // sizes the store for `horizonSteps` steps ahead. Computes nothing yet.
  void begin(std::span<const Body> bodies, int64_t step, float dt, size_t horizonSteps);
  bool begun() const { return m_begun; }
  void reset() { m_begun = false; }

  // Integrates the bodies further until their positions cover `step` plus the
  // horizon, at most `budgetSteps` steps; true when they do. Rows older than
  // `step` are given up.
  bool extend(int64_t step, size_t budgetSteps);

  // Whether the stored future still describes `bodies` at `step` (same count,
  // positions within `tolerance`): what the simulation did since begin() is
  // what was predicted.
  bool matches(std::span<const Body> bodies, int64_t step, float tolerance) const;

  // The path of `launch` released after step `step`, over the horizon or as
  // far as the bodies' future is known; stops at its first merger. Orbits are
  // judged against body `reference` (an index; none when out of range).
  const Path& predict(const Launch& launch, int64_t step, size_t reference);
  const Path& predictedPath() const { return m_path; }

  // Where body `body` is after step `step`, which must be stored.
  Vec3 bodyPosition(size_t body, int64_t step) const;
  bool stored(int64_t step) const { return m_begun && step >= m_firstStored && step <= m_lastStored; }
  size_t bodyCount() const { return m_count; }
  size_t horizonSteps() const { return m_horizon; }
  float dt() const { return m_dt; }
  int64_t lastStored() const { return m_lastStored; }

  // The body whose pull on a body at `position` is strongest; none (bodyCount())
  // when no body pulls.
  size_t strongestPull(Vec3 position, int64_t step) const;

 private:
  size_t row(int64_t step) const { return static_cast<size_t>(step % static_cast<int64_t>(m_rows)); }
  const float* xs(int64_t step) const { return m_x.data() + row(step) * m_count; }
  const float* ys(int64_t step) const { return m_y.data() + row(step) * m_count; }
  const float* zs(int64_t step) const { return m_z.data() + row(step) * m_count; }
  void store(int64_t step);
  // The first body that the launched one, moving by `motion` to `end` during
  // step `step`, meets; bodyCount() when none.
  size_t firstContact(Vec3 end, Vec3 motion, float radius, int64_t step) const;
  void findOrbit(size_t reference, int64_t start);

  bool m_begun = false;
  size_t m_count = 0;
  size_t m_horizon = 0;
  size_t m_rows = 0;  // ring of rows: one per stored step
  float m_dt = 0.0f;
  int64_t m_firstStored = 0;
  int64_t m_lastStored = 0;
  // The bodies' integration state at m_lastStored.
  GravityArrays m_arrays;
  std::vector<Vec3> m_positions;
  std::vector<Vec3> m_velocities;
  std::vector<float> m_radii;
  std::vector<float> m_masses;
  std::vector<float> m_pulls;  // 1 when the body pulls, as the kernel takes it
  // Per body: the longest it moved in any one stored step, so a contact test
  // can turn down a whole step at once.
  std::vector<float> m_reach;
  // Positions per stored step, structure of arrays, row by row.
  std::vector<float> m_x, m_y, m_z;
  std::vector<float> m_terms;
  Path m_path;
};

}  // namespace accretion
