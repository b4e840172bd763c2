// Summing momentum and energy of the registered bodies.
#include "simulation/ConservedQuantities.hpp"

#include "platform/Application.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"

#include <algorithm>
#include <cmath>

namespace accretion {

namespace {

// Room for the most bodies the settings allow, and a little more.
constexpr size_t kReservedBodies = 256;

// Widening comes before any product or difference, so those are not rounded to float first.
glm::dvec3 wide(platform::Vec3 v) { return {v.x, v.y, v.z}; }

// The zero test comes first so that no change over a zero scale reads 0 and not infinity. A change
// of 0.5 on a scale of 1000 gives 500.
double ppm(double change, double scale) {
  if (change == 0.0) return 0.0;
  return scale > 0.0 ? change / scale * 1.0e6 : INFINITY;
}

}  // namespace

// The pulls flags and the index list must agree: a body flagged as pulling but absent from the
// list would have its pairs with earlier-counted pullers skipped or missed.
ConservedTotals sumConservedQuantities(std::span<const ConservedBody> bodies, std::span<const uint32_t> pulling,
                                       double gravConstant) {
  ConservedTotals totals;
  totals.bodies = bodies.size();
  for (const ConservedBody& body : bodies) {
    const double mass = body.mass;
    const glm::dvec3 velocity = wide(body.velocity);
    totals.momentum += mass * velocity;
    totals.momentumMagnitudes += mass * glm::length(velocity);
    totals.kinetic += 0.5 * mass * glm::dot(velocity, velocity);
  }
  for (const uint32_t p : pulling) {
    const ConservedBody& puller = bodies[p];
    const glm::dvec3 at = wide(puller.position);
    const double mass = puller.mass;
    double sum = 0.0;
    for (size_t j = 0; j < bodies.size(); ++j) {
      const ConservedBody& other = bodies[j];
      // A pair of pulling bodies is counted once, by the first of the two.
      if (j == p || (other.pulls && j < p)) continue;
      const double r = glm::length(wide(other.position) - at);
      if (r == 0.0) continue;
      const double otherMass = other.mass;
      // Masses 100 and 50 at distance 10 add 100 * 50 * 50 / 10 = 25000, before the constant is
      // applied.
      sum += mass * otherMass * std::min(mass, otherMass) / r;
    }
    totals.potential -= gravConstant * sum;
  }
  return totals;
}

// The length of the vector difference also catches a change of direction alone. It has no sign,
// whereas the energy drift keeps one.
double momentumDriftPpm(const ConservedTotals& baseline, const ConservedTotals& now) {
  return ppm(glm::length(now.momentum - baseline.momentum),
             std::max(baseline.momentumMagnitudes, now.momentumMagnitudes));
}

double energyDriftPpm(const ConservedTotals& baseline, const ConservedTotals& now) {
  const double reference = baseline.energy();
  const double scale = reference != 0.0 ? std::abs(reference) : baseline.kinetic + std::abs(baseline.potential);
  return ppm(now.energy() - reference, scale);
}

ConservedQuantities::ConservedQuantities() {
  m_bodies.reserve(kReservedBodies);
  m_pulling.reserve(kReservedBodies);
}

const ConservedTotals& ConservedQuantities::measure(const GravityManager& registry) {
  m_bodies.clear();
  m_pulling.clear();
  const platform::PhysicsWorld& world = registry.app().physics().world();
  for (const auto& entry : registry.objects) {
    const GravityForce* body = entry.get();
    // Empty entries, bodies without a rigidbody and destroyed ones are left out, so indices into
    // m_bodies can differ from those in the registry.
    const platform::Rigidbody* rigidbody = body ? body->myRigidbody.get() : nullptr;
    if (!rigidbody || body->IsDestroyed()) continue;
    // Where the gravity pass reads it: the physics world's own position.
    ConservedBody state;
    state.position = world.position(rigidbody->body());
    state.velocity = rigidbody->velocity();
    state.mass = rigidbody->mass();
    state.pulls = body->pullsThisStep();
    // Must run before the push below: the current size is the index this body is about to get.
    if (state.pulls) m_pulling.push_back(static_cast<uint32_t>(m_bodies.size()));
    m_bodies.push_back(state);
  }
  m_current = sumConservedQuantities(m_bodies, m_pulling, GravityForce::gravConstant);
  // Copying the fresh totals makes both drifts exactly zero for finite totals until the next
  // measure.
  if (m_rebase) {
    m_baseline = m_current;
    m_rebase = false;
  }
  return m_current;
}

}  // namespace accretion
