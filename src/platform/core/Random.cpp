// The Mersenne Twister (MT19937) and the mapping of its raw 32-bit draws to
// floats, integers, directions and rotations.
#include "platform/core/Random.hpp"

#include "platform/math/PortableMath.hpp"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Floats carry 24 significant bits, so the top 24 bits of a draw are used.
constexpr uint32_t kUnitMax = (1u << 24) - 1;

// MT19937's parameters (Matsumoto and Nishimura, 1998), as std::mt19937 has them.
constexpr size_t kShift = 397;
constexpr uint32_t kTwistMatrix = 0x9908b0dfu;
constexpr uint32_t kUpperBit = 0x80000000u;
constexpr uint32_t kSeedMultiplier = 1812433253u;

}  // namespace

Random::Random(uint32_t seed) { this->seed(seed); }

void Random::seed(uint32_t seed) {
  m_words[0] = seed;
  for (size_t i = 1; i < kStateWords; ++i) {
    m_words[i] = kSeedMultiplier * (m_words[i - 1] ^ (m_words[i - 1] >> 30)) + static_cast<uint32_t>(i);
  }
  m_position = kStateWords;
}

void Random::twist() {
  // In place and in order: a word past the shift wraps round to a new one.
  for (size_t i = 0; i < kStateWords; ++i) {
    const uint32_t joined = (m_words[i] & kUpperBit) | (m_words[(i + 1) % kStateWords] & ~kUpperBit);
    m_words[i] = m_words[(i + kShift) % kStateWords] ^ (joined >> 1) ^ ((joined & 1u) ? kTwistMatrix : 0u);
  }
  m_position = 0;
}

uint32_t Random::nextU32() {
  if (m_position >= kStateWords) twist();
  uint32_t y = m_words[m_position++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  return y ^ (y >> 18);
}

std::string Random::stateText() const {
  std::string text;
  for (const uint32_t word : m_words) text += std::to_string(word) + ' ';
  return text + std::to_string(m_position);
}

bool Random::setStateText(std::string_view text) {
  std::array<uint64_t, kStateWords + 1> numbers{};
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
    const uint64_t limit = count < kStateWords ? 0xFFFFFFFFull : kStateWords;
    if (value > limit || count == numbers.size()) return false;
    numbers[count++] = value;
  }
  if (count != numbers.size()) return false;
  for (size_t w = 0; w < kStateWords; ++w) m_words[w] = static_cast<uint32_t>(numbers[w]);
  m_position = static_cast<size_t>(numbers[kStateWords]);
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
