// Window frames of the main scene with 250 bodies at 1280 x 720: frames per
// second, draw calls and fragments shaded per screen pixel. Needs a display
// (or xvfb-run); skipped without one.
#include "MainSceneBench.hpp"

#include "platform/RunOptions.hpp"
#include "platform/sdl/SdlBackend.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_WindowFrame250(benchmark::State& state) {
  platform::RunOptions options;
  options.size = {1280, 720};
  std::string error;
  const std::unique_ptr<platform::Backend> window = platform::createSdlBackend(options, error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  {
    bench::MainScene game(*window);
    game.spread(250, 40.0f);
    for (int i = 0; i < 30; ++i) game.app().runFrame();
    int frames = 0;
    for (auto _ : state) {
      game.app().runFrame();
      ++frames;
    }
    if (const std::optional<platform::DrawCost> cost = window->lastDrawCost()) {
      state.counters["draw calls"] = cost->drawCalls;
      state.counters["fragments/pixel"] =
          static_cast<double>(cost->fragments) / static_cast<double>(std::max<int64_t>(cost->screenPixels, 1));
    }
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  }
}
BENCHMARK(BM_WindowFrame250)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
