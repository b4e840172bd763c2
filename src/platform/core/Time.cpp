// Frame time bookkeeping and the physics step accumulator.
#include "platform/core/Time.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

void Time::setTimeScale(float scale) {
  if (std::isfinite(scale) && scale >= 0.0f) m_timeScale = scale;
}

void Time::setFixedDeltaTime(float seconds) {
  if (std::isfinite(seconds) && seconds >= 0.0001f) m_fixedDeltaTime = seconds;
}

void Time::restoreGameClock(double time, double physicsAccumulator) {
  if (!std::isfinite(time) || !std::isfinite(physicsAccumulator) || time < 0.0 || physicsAccumulator < 0.0) return;
  m_time = time;
  m_physicsAccumulator = physicsAccumulator;
}

int Time::beginFrame(double realSeconds) {
  if (!std::isfinite(realSeconds) || realSeconds < 0.0) realSeconds = 0.0;
  m_unscaledDeltaTime = static_cast<float>(realSeconds);
  m_realtime += realSeconds;
  const double game = std::min(realSeconds * m_timeScale, double{kMaximumDeltaTime});
  m_deltaTime = static_cast<float>(game);
  m_time += game;

  // The tolerance absorbs rounding, of sums like 12 * (1/60) and of steps like
  // 0.05 that a float cannot hold exactly, so a frame that owes exactly 20
  // steps runs 20 and not 19 plus a sliver.
  m_physicsAccumulator += game;
  const double step = m_fixedDeltaTime;
  const double tolerance = step * 1e-5;
  int steps = 0;
  while (m_physicsAccumulator + tolerance >= step) {
    m_physicsAccumulator -= step;
    ++steps;
  }
  if (m_physicsAccumulator < 0.0) m_physicsAccumulator = 0.0;
  return steps;
}

}  // namespace platform
