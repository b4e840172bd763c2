// Random upper-case names for new bodies, from a generator of their own that
// belongs to the run.
#pragma once

#include "platform/core/Random.hpp"

#include <cstdint>
#include <optional>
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
  // The generator as it stands (empty before the first seed or use), and
  // putting one back: a recorded sandbox names its next bodies as it would have.
  static const std::optional<platform::Random>& Generator();
  static void RestoreGenerator(const std::optional<platform::Random>& generator);
};

}  // namespace accretion
