// Total momentum and total energy of the registered bodies, summed in double,
// and how far they have drifted since a baseline (the last change the user
// made), so that a readout can show how well the integrator keeps them.
//
// The energy is kinetic plus the potential of the sandbox's own pair law. A
// pulling body (gravity on: mass 50 or more, not being deleted) accelerates
// every other body by G * m_puller * min(m_a, m_b) / r^2, which is the force
// -dU/dr of U = -G * m_a * m_b * min(m_a, m_b) / r on the pulled body. So a
// pair contributes that U exactly when at least one of its bodies pulls, once
// however many of the two do; two light bodies do not interact and contribute
// nothing, and neither do two bodies at the same point (no pull either).
//
// When both bodies of a pair pull, their forces are equal and opposite; a
// light body pulled by a heavy one pulls nothing back, so its pull on the
// heavy body is missing and total momentum and energy are kept only as far
// as that reaction would have been small. The drift shows how far.
#pragma once

#include "platform/math/Math.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace accretion {

class GravityManager;

struct ConservedBody {
  platform::Vec3 position{0.0f};
  platform::Vec3 velocity{0.0f};
  float mass = 0.0f;
  bool pulls = false;
};

struct ConservedTotals {
  glm::dvec3 momentum{0.0};
  // The sum of the bodies' momentum magnitudes, m |v|: what the total is
  // made of, and the size its drift is measured against (the total itself
  // may well be near zero).
  double momentumMagnitudes = 0.0;
  double kinetic = 0.0;
  double potential = 0.0;
  size_t bodies = 0;
  double energy() const { return kinetic + potential; }
};

// The totals of `bodies`, summed in their order; `pulling` holds the indices
// of the bodies that pull, ascending. Potential terms are summed pulling body
// by pulling body, each over the whole list, so the work is pulling x all.
ConservedTotals sumConservedQuantities(std::span<const ConservedBody> bodies, std::span<const uint32_t> pulling,
                                       double gravConstant);

// Drift in parts per million: of the total momentum, |P - P0| against the
// larger of the momentum magnitudes then and now; of the energy, (E - E0)
// against |E0| (or, for a total of exactly zero, against kinetic plus
// |potential|). Zero when nothing changed, whatever the scale.
double momentumDriftPpm(const ConservedTotals& baseline, const ConservedTotals& now);
double energyDriftPpm(const ConservedTotals& baseline, const ConservedTotals& now);

// Measures the registered bodies and keeps the baseline. Allocates only when
// the registry holds more bodies than ever before.
class ConservedQuantities {
 public:
  ConservedQuantities();

  // Sums the registry's bodies now; the first measure after rebase() (and
  // the first ever) becomes the baseline.
  const ConservedTotals& measure(const GravityManager& registry);
  // The next measure starts the drift from zero again.
  void rebase() { m_rebase = true; }
  bool rebasePending() const { return m_rebase; }

  const ConservedTotals& current() const { return m_current; }
  const ConservedTotals& baseline() const { return m_baseline; }
  double momentumDriftPpm() const { return accretion::momentumDriftPpm(m_baseline, m_current); }
  double energyDriftPpm() const { return accretion::energyDriftPpm(m_baseline, m_current); }

 private:
  std::vector<ConservedBody> m_bodies;
  std::vector<uint32_t> m_pulling;
  ConservedTotals m_current;
  ConservedTotals m_baseline;
  bool m_rebase = true;
};

}  // namespace accretion
