// Drawing and loading the kernel benchmarks' bodies.
#include "KernelBodies.hpp"

#include <random>

namespace bench {

// Each body takes its four draws in turn from one fixed-seed generator, so a smaller set is the
// start of a larger one; reordering the draws changes the bodies measured.
KernelBodies::KernelBodies(size_t count) : m_x(count), m_y(count), m_z(count), m_mass(count) {
  std::mt19937 random(99);
  std::uniform_real_distribution<float> coordinate(-3000.0f, 3000.0f);
  std::uniform_real_distribution<float> mass(50.0f, 9000.0f);
  for (size_t i = 0; i < count; ++i) {
    m_x[i] = coordinate(random);
    // Flattens the disc: a draw of 3000 becomes a height of 150.
    m_y[i] = coordinate(random) * 0.05f;
    m_z[i] = coordinate(random);
    m_mass[i] = mass(random);
  }
}

void KernelBodies::load(accretion::GravityArrays& arrays) const {
  // Sized first, because the loop writes by index up to count() - 1.
  arrays.resize(count());
  for (size_t i = 0; i < count(); ++i) {
    arrays.x()[i] = m_x[i];
    arrays.y()[i] = m_y[i];
    arrays.z()[i] = m_z[i];
    arrays.mass()[i] = m_mass[i];
    arrays.pulls()[i] = 1.0f;
  }
}

}  // namespace bench
