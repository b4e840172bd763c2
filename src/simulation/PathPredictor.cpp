// The bodies' future, row by row, and the launched body's path through it.
#include "simulation/PathPredictor.hpp"

#include "platform/physics/PhysicsWorld.hpp"
#include "simulation/GravityForce.hpp"

#include <algorithm>
#include <cmath>

namespace accretion {

using platform::PhysicsWorld;

namespace {

// A path closes when it comes back to its start, relative to the body it
// circles, within this share of the farthest it went from there.
constexpr float kOrbitReturnShare = 0.05f;

}  // namespace

// Copies the bodies into the predictor's own arrays, so extend() can step them forward without the
// caller's span. A second call starts the prediction over, with the given step as the only stored
// row.
void PathPredictor::begin(std::span<const Body> bodies, int64_t step, float dt, size_t horizonSteps) {
  m_count = bodies.size();
  m_horizon = horizonSteps;
  // One row more than the horizon, because the starting step is stored too: a horizon of 3 from
  // step 10 needs rows for 10, 11, 12 and 13.
  m_rows = horizonSteps + 1;
  m_dt = dt;
  m_positions.resize(m_count);
  m_velocities.resize(m_count);
  m_radii.resize(m_count);
  m_masses.resize(m_count);
  m_pulls.resize(m_count);
  m_reach.resize(m_count);
  m_arrays.resize(m_count);
  for (size_t i = 0; i < m_count; ++i) {
    m_positions[i] = bodies[i].position;
    m_velocities[i] = bodies[i].velocity;
    m_radii[i] = bodies[i].radius;
    m_masses[i] = bodies[i].mass;
    m_pulls[i] = bodies[i].pulls ? 1.0f : 0.0f;
    // The longest step restarts at zero here and only grows in store(), so it also bounds the
    // motion of rows since overwritten.
    m_reach[i] = 0.0f;
    m_arrays.mass()[i] = m_masses[i];
    m_arrays.pulls()[i] = m_pulls[i];
  }
  m_x.resize(m_rows * m_count);
  m_y.resize(m_rows * m_count);
  m_z.resize(m_rows * m_count);
  m_terms.resize(3 * m_count);
  // Room for the start and one point per step, so predict() can append without allocating.
  m_path.points.reserve(m_horizon + 1);
  // Both ends must be set before store(), which reads m_firstStored to tell a first row from a
  // later one.
  m_firstStored = step;
  m_lastStored = step;
  store(step);
  m_begun = true;
}

void PathPredictor::store(int64_t step) {
  // A full ring overwrites its oldest row, so the first stored step moves up. With 4 rows holding
  // 10 to 13, step 14 lands in the row of step 10 (both leave 2 modulo 4) and the first becomes
  // 11.
  if (step - m_firstStored >= static_cast<int64_t>(m_rows)) m_firstStored = step - static_cast<int64_t>(m_rows) + 1;
  const size_t base = row(step) * m_count;
  for (size_t i = 0; i < m_count; ++i) {
    m_x[base + i] = m_positions[i].x;
    m_y[base + i] = m_positions[i].y;
    m_z[base + i] = m_positions[i].z;
  }
  // The first stored row has no predecessor to measure a motion from.
  if (step == m_firstStored) return;
  // The motion as firstContact() measures it, from the stored rows.
  const float* x = xs(step);
  const float* y = ys(step);
  const float* z = zs(step);
  const float* px = xs(step - 1);
  const float* py = ys(step - 1);
  const float* pz = zs(step - 1);
  for (size_t i = 0; i < m_count; ++i) {
    const float moved = glm::length(Vec3{x[i], y[i], z[i]} - Vec3{px[i], py[i], pz[i]});
    m_reach[i] = std::max(m_reach[i], moved);
  }
}

bool PathPredictor::extend(int64_t step, size_t budgetSteps) {
  if (!m_begun) return false;
  // The inner minimum keeps the last row stored even when `step` is already past it, as the
  // integration resumes from there.
  m_firstStored = std::max(m_firstStored, std::min(step, m_lastStored));
  // Storing up to this goal fills exactly m_rows rows, so the row of `step` itself is never
  // overwritten.
  const int64_t goal = step + static_cast<int64_t>(m_horizon);
  for (size_t done = 0; m_lastStored < goal && done < budgetSteps; ++done) {
    // One physics step as the gravity pass and the world's integration take it.
    m_arrays.resize(m_count);
    for (size_t i = 0; i < m_count; ++i) {
      m_arrays.x()[i] = m_positions[i].x;
      m_arrays.y()[i] = m_positions[i].y;
      m_arrays.z()[i] = m_positions[i].z;
    }
    // All accelerations come from the positions copied above, before any body advances, so the
    // result does not depend on which body moves first.
    m_arrays.accumulateMutual(GravityForce::gravConstant);
    for (size_t i = 0; i < m_count; ++i) {
      const Vec3 acceleration{m_arrays.ax()[i], m_arrays.ay()[i], m_arrays.az()[i]};
      PhysicsWorld::advance(m_positions[i], m_velocities[i], acceleration, m_dt);
    }
    ++m_lastStored;
    store(m_lastStored);
  }
  return m_lastStored >= goal;
}

bool PathPredictor::matches(std::span<const Body> bodies, int64_t step, float tolerance) const {
  if (!stored(step) || bodies.size() != m_count) return false;
  const float* x = xs(step);
  const float* y = ys(step);
  const float* z = zs(step);
  const float limit = tolerance * tolerance;
  for (size_t i = 0; i < m_count; ++i) {
    const Vec3 offset = bodies[i].position - Vec3{x[i], y[i], z[i]};
    // Written as a negated comparison so that a NaN offset counts as a mismatch.
    if (!(glm::dot(offset, offset) <= limit)) return false;
  }
  return true;
}

PathPredictor::Vec3 PathPredictor::bodyPosition(size_t body, int64_t step) const {
  // Rows wrap around, so a step that is not stored would silently give another step's position.
  const size_t index = row(step) * m_count + body;
  return {m_x[index], m_y[index], m_z[index]};
}

// Compares mass over squared distance; the gravitational constant would scale every pull alike.
// Mass 100 at distance 10 gives 1 and beats mass 300 at distance 20, which gives 0.75. The lower
// index wins a tie.
size_t PathPredictor::strongestPull(Vec3 position, int64_t step) const {
  size_t best = m_count;
  float bestPull = 0.0f;
  if (!stored(step)) return best;
  for (size_t i = 0; i < m_count; ++i) {
    if (m_pulls[i] == 0.0f) continue;
    const Vec3 offset = bodyPosition(i, step) - position;
    const float distanceSquared = glm::dot(offset, offset);
    // Skips a body exactly at `position`, where the division below would be by zero.
    if (!(distanceSquared > 0.0f)) continue;
    const float pull = m_masses[i] / distanceSquared;
    if (best == m_count || pull > bestPull) {
      best = i;
      bestPull = pull;
    }
  }
  return best;
}

// Reads the rows of `step` and `step - 1`, so both must be stored. When several bodies are met in
// one step, the lowest index is returned, not the earliest contact.
size_t PathPredictor::firstContact(Vec3 end, Vec3 motion, float radius, int64_t step) const {
  const float* x = xs(step);
  const float* y = ys(step);
  const float* z = zs(step);
  const float* px = xs(step - 1);
  const float* py = ys(step - 1);
  const float* pz = zs(step - 1);
  const float travel = glm::length(motion);
  // Most steps meet nothing near: one pass that vectorises turns them down.
  // Its reach is never shorter than the test's below (the same sum in the
  // same order, with the body's longest step for this one), so it turns down
  // only what that test would.
  bool near = false;
  for (size_t i = 0; i < m_count; ++i) {
    const float dx = x[i] - end.x;
    const float dy = y[i] - end.y;
    const float dz = z[i] - end.z;
    const float reach = radius + m_radii[i] + travel + m_reach[i];
    near |= dx * dx + dy * dy + dz * dz < reach * reach;
  }
  if (!near) return m_count;
  for (size_t i = 0; i < m_count; ++i) {
    const Vec3 other{x[i], y[i], z[i]};
    const Vec3 otherMotion = other - Vec3{px[i], py[i], pz[i]};
    // Cheap rejection first: farther apart at the end than both could have
    // closed during the step.
    const Vec3 offset = other - end;
    // With radii 1 and 2, a travel of 3 and a motion of 1, the reach is 7: bodies 7 apart at the
    // end were never nearer than 3, the sum of the radii.
    const float reach = radius + m_radii[i] + travel + glm::length(otherMotion);
    if (glm::dot(offset, offset) >= reach * reach) continue;
    if (PhysicsWorld::spheresMeetDuring(end, motion, radius, other, otherMotion, m_radii[i])) return i;
  }
  return m_count;
}

const PathPredictor::Path& PathPredictor::predict(const Launch& launch, int64_t step, size_t reference) {
  m_path.points.clear();
  m_path.ending = Ending::Horizon;
  m_path.hitBody = 0;
  m_path.orbitPeriod = 0.0f;
  m_path.step = m_dt;
  // Without a row for the start the path stays empty, lacking even its first point.
  if (!stored(step)) return m_path;
  Vec3 position = launch.position;
  Vec3 velocity = launch.velocity;
  m_path.points.push_back(position);
  // While extend() is still working through its budget the path is simply shorter, and its ending
  // stays Horizon.
  const int64_t last = std::min(m_lastStored, step + static_cast<int64_t>(m_horizon));
  for (int64_t s = step; s < last; ++s) {
    Vec3 acceleration;
    // The pull is taken from the bodies at step `s`, before the launched body moves; the contact
    // test then uses `s + 1`, where both have moved.
    GravityArrays::accelerationOfExtra(m_count, xs(s), ys(s), zs(s), m_masses.data(), m_pulls.data(), position,
                                       launch.mass, GravityForce::gravConstant, m_terms.data(), acceleration);
    const Vec3 motion = PhysicsWorld::advance(position, velocity, acceleration, m_dt);
    m_path.points.push_back(position);
    const size_t hit = firstContact(position, motion, launch.radius, s + 1);
    if (hit < m_count) {
      m_path.ending = Ending::Merger;
      m_path.hitBody = hit;
      return m_path;
    }
  }
  // Reached only without a merger, so a path that ends in one keeps an orbit period of 0.
  if (reference < m_count) findOrbit(reference, step);
  return m_path;
}

void PathPredictor::findOrbit(size_t reference, int64_t start) {
  const std::vector<Vec3>& points = m_path.points;
  if (points.size() < 3) return;
  // Positions are taken relative to the reference body at the same step, so an orbit closes even
  // while that body itself moves.
  auto relative = [&](size_t k) { return points[k] - bodyPosition(reference, start + static_cast<int64_t>(k)); };
  const Vec3 origin = relative(0);
  const Vec3 heading = relative(1) - origin;
  float farthest = 0.0f;
  float before = 0.0f;
  float now = glm::length(relative(1) - origin);
  for (size_t k = 1; k + 1 < points.size(); ++k) {
    const float next = glm::length(relative(k + 1) - origin);
    farthest = std::max(farthest, now);
    // Back at a closest approach to the start, near it, heading the same way.
    if (now <= before && now < next && now < kOrbitReturnShare * farthest &&
        glm::dot(relative(k + 1) - relative(k), heading) > 0.0f) {
      // The period is a whole number of steps: closing at point 300 with a step of 0.02 gives 6
      // seconds.
      m_path.orbitPeriod = static_cast<float>(k) * m_dt;
      return;
    }
    before = now;
    now = next;
  }
}

}  // namespace accretion
