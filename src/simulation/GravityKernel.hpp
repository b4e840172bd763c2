// The mutual-gravity kernel: every pulling body accelerates every other body
// of the list towards itself by G * m_puller * min(m_pulled, m_puller) / r^2.
//
// The forces of that formula are equal and opposite (m_A a_A = m_B a_B), so a
// pair in which both bodies pull shares one square root and one division for
// both directions. The arrays are structure-of-arrays, padded past the last
// body with massless, non-pulling entries so that every row of the pair loop
// runs in whole vector blocks; the kernel allocates nothing.
#pragma once

#include "platform/math/Math.hpp"

#include <cstddef>
#include <vector>

namespace accretion {

class GravityArrays {
 public:
  static constexpr size_t kLanes = 8;  // block width of the pair loop

  // Sets the body count (keeping capacity), clears the accelerations and
  // fills the padding. Grows the arrays only when the count exceeds any
  // count seen before.
  void resize(size_t count);
  size_t count() const { return m_count; }

  // Inputs, indexed 0 .. count()-1.
  float* x() { return m_x.data(); }
  float* y() { return m_y.data(); }
  float* z() { return m_z.data(); }
  float* mass() { return m_mass.data(); }
  // 1 when the body pulls the others (its gravity is enabled), else 0.
  float* pulls() { return m_pulls.data(); }
  // Outputs: added to by the kernels, cleared by resize().
  const float* ax() const { return m_ax.data(); }
  const float* ay() const { return m_ay.data(); }
  const float* az() const { return m_az.data(); }

  // Adds to the accelerations those of the whole list on itself. Bodies at
  // exactly the same position exert nothing on each other.
  void accumulateMutual(float gravConstant);
  // The acceleration that `count` bodies (arrays as above, without padding)
  // give one more body that is not among them, summed in the order
  // accumulateMutual() sums it for a body appended last, so a prediction of
  // such a body matches the step that will move it. `terms` is scratch of
  // 3 * count floats.
  static void accelerationOfExtra(size_t count, const float* x, const float* y, const float* z, const float* mass,
                                  const float* pulls, platform::Vec3 position, float bodyMass, float gravConstant,
                                  float* terms, platform::Vec3& acceleration);

 private:
  size_t m_count = 0;
  std::vector<float> m_x, m_y, m_z, m_mass, m_pulls, m_ax, m_ay, m_az;
};

}  // namespace accretion
