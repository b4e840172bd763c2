// Random upper-case names for new bodies, from a generator of their own that
// belongs to the run.
#pragma once

#include <cstdint>
#include <string>

namespace accretion {

class DataBuilder {
 public:
  // `size` letters drawn uniformly from "A" to "Z"; empty for a size of 0 or less.
  // Unless Seed was called in this run, the generator is seeded at first use
  // from the clock.
  static std::string RandomString(int size);
  // Makes the names reproducible (the runner's --seed, headless runs, tests).
  static void Seed(uint32_t seed);
};

}  // namespace accretion
