// Mapping mt19937's raw 32-bit draws to floats, integers, directions and rotations.
#include "platform/core/Random.hpp"

#include "platform/math/PortableMath.hpp"

#include <cmath>
#include <numbers>
#include <sstream>

namespace platform {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Floats carry 24 significant bits, so the top 24 bits of a draw are used.
constexpr uint32_t kUnitMax = (1u << 24) - 1;

}  // namespace

Random::Random(uint32_t seed) : m_engine(seed) {}

void Random::seed(uint32_t seed) { m_engine.seed(seed); }

uint32_t Random::nextU32() { return static_cast<uint32_t>(m_engine()); }

std::string Random::stateText() const {
  std::ostringstream out;
  out << m_engine;
  return out.str();
}

bool Random::setStateText(std::string_view text) {
  // Checked by hand first: the stream form takes any count of any-sized
  // numbers without complaint.
  constexpr size_t kWords = std::mt19937::state_size;
  size_t count = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    uint64_t value = 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value = value * 10 + static_cast<uint64_t>(text[i] - '0');
      if (++digits > 10) return false;
      ++i;
    }
    if (digits == 0) return false;  // neither a space nor a digit
    const uint64_t limit = count < kWords ? 0xFFFFFFFFull : kWords;
    if (value > limit || ++count > kWords + 1) return false;
  }
  if (count != kWords + 1) return false;
  std::istringstream in{std::string(text)};
  std::mt19937 engine;
  in >> engine;
  if (!in && !in.eof()) return false;
  m_engine = engine;
  return true;
}

float Random::value() {
  // k / (2^24 - 1) is exactly 1 only for k = 2^24 - 1, and never above it.
  return static_cast<float>(nextU32() >> 8) / static_cast<float>(kUnitMax);
}

float Random::value01Exclusive() { return static_cast<float>(nextU32() >> 8) * 0x1p-24f; }

float Random::range(float min, float max) {
  const float t = value();
  // At t == 1 the sum can round a step past max; the end itself is returned.
  return t == 1.0f ? max : min + (max - min) * t;
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);  // 1 .. 2^32 - 1
  // Lemire's multiply-shift, rejecting the few low products that would make
  // some results one draw more likely than others.
  uint64_t product = uint64_t{nextU32()} * span;
  const uint64_t threshold = (uint64_t{1} << 32) % span;
  while ((product & 0xffffffffu) < threshold) product = uint64_t{nextU32()} * span;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

Vec3 Random::onUnitSphere() {
  // Archimedes: z uniform in [-1, 1] with a uniform azimuth covers the sphere evenly.
  const float z = range(-1.0f, 1.0f);
  const float azimuth = kTwoPi * value01Exclusive();
  const float radius = std::sqrt(1.0f - z * z);  // |z| <= 1, so never negative
  return glm::normalize(Vec3{radius * portable::cos(azimuth), radius * portable::sin(azimuth), z});
}

Vec3 Random::insideUnitSphere() {
  // Volume grows with r^3, so the radius is the cube root of a uniform value.
  const Vec3 direction = onUnitSphere();
  return direction * portable::cbrt(value());
}

Quat Random::rotationUniform() {
  // Shoemake, "Uniform random rotations" (Graphics Gems III).
  const float u1 = value();
  const float a = kTwoPi * value01Exclusive();
  const float b = kTwoPi * value01Exclusive();
  const float r1 = std::sqrt(1.0f - u1);
  const float r2 = std::sqrt(u1);
  return glm::normalize(Quat{r2 * portable::cos(b), r1 * portable::sin(a), r1 * portable::cos(a), r2 * portable::sin(b)});
}

}  // namespace platform
