// Frame lengths from the wall clock, or the fixed step.
#include "platform/FrameClock.hpp"

#include <algorithm>

namespace platform {

double FrameClock::advance(double nowSeconds) {
  constexpr double kMaxFrameSeconds = 0.25;
  constexpr double kFirstFrameSeconds = 1.0 / 60.0;
  if (m_fixedSeconds > 0.0) return m_fixedSeconds;
  const double last = m_lastSeconds;
  m_lastSeconds = nowSeconds;
  if (last < 0.0) return kFirstFrameSeconds;
  return std::clamp(nowSeconds - last, 0.0, kMaxFrameSeconds);
}

}  // namespace platform
