// Seeded random numbers whose sequence is the same on every platform.
#pragma once

#include "platform/math/Math.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Mersenne Twister of std::mt19937 (whose output the C++ standard fixes)
// with our own mapping to floats, so a seed replays the same run everywhere.
// The engine is written out here rather than taken from <random>: the
// standard leaves its stream form to each library (libstdc++ writes the
// words and the position, the browser build's libc++ only the words, turned
// to start at the position), and a saved state must read back on both.
class Random {
 public:
  explicit Random(uint32_t seed = 0x5EED);
  void seed(uint32_t seed);

  // Uniform in [0, 1], both ends included (steps of 1 / (2^24 - 1)).
  float value();
  // Uniform in [0, 1), never 1 (steps of 2^-24).
  float value01Exclusive();
  // min + (max - min) * value(); both ends reachable, exact at each end. The
  // arguments may come in either order.
  float range(float min, float max);
  // Uniform integer in [min, max), max excluded; min when max <= min.
  int range(int min, int max);
  // Uniform direction: a unit vector.
  Vec3 onUnitSphere();
  // Uniform point in the unit ball (surface included).
  Vec3 insideUnitSphere();
  // Uniform rotation over all orientations (a unit quaternion).
  Quat rotationUniform();
  // The engine's next raw output.
  uint32_t nextU32();

  // The engine's whole state as text (as libstdc++ streams std::mt19937:
  // its 624 words and its position, 0 ... 624, in decimal), and reading it
  // back. A text that is not such a state leaves the generator as it was and
  // returns false.
  std::string stateText() const;
  bool setStateText(std::string_view text);

  static constexpr size_t kStateWords = 624;

 private:
  // Makes the next 624 words from the last ones.
  void twist();

  std::array<uint32_t, kStateWords> m_words{};
  size_t m_position = kStateWords;  // the next word to temper; kStateWords: twist first
};

}  // namespace platform
