#include "simulation/MassLedger.hpp"

#include <cmath>
#include <limits>

namespace accretion {

void MassLedger::merged(float massA, float massB, float kept, float cap) {
  const double exact = static_cast<double>(massA) + static_cast<double>(massB);
  if (exact > cap) capped += exact - cap;
  // The float sum is off the exact one by at most half a step of the result.
  rounding += 0.5 * (static_cast<double>(std::nextafter(kept, std::numeric_limits<float>::infinity())) - kept);
}

}  // namespace accretion
