// Random bodies for the gravity kernel's benchmarks: a flat disc of 6 km with
// masses 50..9000, the same for a given count in every build.
#pragma once

#include "simulation/GravityKernel.hpp"

#include <cstddef>
#include <vector>

namespace bench {

class KernelBodies {
 public:
  explicit KernelBodies(size_t count);

  // As the registry does each step: refills the kernel's inputs with every body, all pulling.
  void load(accretion::GravityArrays& arrays) const;
  size_t count() const { return m_x.size(); }

 private:
  std::vector<float> m_x, m_y, m_z, m_mass;
};

}  // namespace bench
