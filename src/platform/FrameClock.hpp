// The clock of a window backend: the real seconds between frames, at most
// 0.25 s (a frame after a stall counts as at most that; the first as 1/60 s),
// or, for a run started with --fixed-step, its --dt every frame.
#pragma once

#include "platform/RunOptions.hpp"

namespace platform {

class FrameClock {
 public:
  explicit FrameClock(const RunOptions& options) : m_fixedSeconds(options.fixedStep ? options.dt : 0.0) {}

  // This frame's length, given the wall clock now (seconds from any origin).
  double advance(double nowSeconds);

 private:
  double m_fixedSeconds;  // 0: the wall clock
  double m_lastSeconds = -1.0;
};

}  // namespace platform
