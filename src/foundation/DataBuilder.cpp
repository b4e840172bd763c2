// The name generator: one generator per run, seeded once.
#include "foundation/DataBuilder.hpp"

#include "foundation/Singleton.hpp"
#include "platform/core/Random.hpp"

#include <chrono>
#include <cmath>
#include <optional>

namespace accretion {

namespace {

struct NameGenerator : Singleton<NameGenerator> {
  std::optional<platform::Random> random;
};

std::optional<platform::Random>& generator() { return NameGenerator::Instance().random; }

}  // namespace

void DataBuilder::Seed(uint32_t seed) { generator().emplace(seed); }

const std::optional<platform::Random>& DataBuilder::Generator() { return generator(); }

void DataBuilder::RestoreGenerator(const std::optional<platform::Random>& saved) { generator() = saved; }

std::string DataBuilder::RandomString(int size) {
  auto& random = generator();
  if (!random) {
    // Clock ticks of 100 ns, truncated to the low 32 bits.
    const auto ticks = std::chrono::system_clock::now().time_since_epoch() / std::chrono::nanoseconds(100);
    random.emplace(static_cast<uint32_t>(ticks));
  }
  std::string letters;
  for (int i = 0; i < size; ++i) {
    // In double: in float, 65 + 26 * (1 - 2^-24) rounds up to 91, one past "Z".
    const double u = random->value01Exclusive();
    letters.push_back(static_cast<char>(std::floor(65.0 + 26.0 * u)));
  }
  return letters;
}

}  // namespace accretion
