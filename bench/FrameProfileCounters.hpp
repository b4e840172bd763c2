// Benchmark counters from the application's frame profile: the mean wall time
// of each phase of the frames a benchmark ran, in microseconds, so a frame
// benchmark shows where its time goes next to its total.
#pragma once

#include "platform/Application.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace bench_support {

class FrameProfileCounters {
 public:
  // Starts counting from the frames `app` has run so far.
  explicit FrameProfileCounters(const platform::Application& app)
      : m_app(app), m_before(app.runProfile()), m_framesBefore(app.profiledFrames()) {}

  // Adds one counter per phase ("physics us", ...) for the frames run since.
  void report(benchmark::State& state) const {
    const double frames = static_cast<double>(m_app.profiledFrames() - m_framesBefore);
    if (frames <= 0.0) return;
    const platform::FrameProfile& after = m_app.runProfile();
    for (const platform::FramePhase& phase : platform::kFramePhases) {
      state.counters[std::string(phase.name) + " us"] = (after.*phase.seconds - m_before.*phase.seconds) / frames * 1e6;
    }
  }

 private:
  const platform::Application& m_app;
  platform::FrameProfile m_before;
  int64_t m_framesBefore;
};

}  // namespace bench_support
