// Medians of plain timings, for the builds that have no Google Benchmark (the
// browser build under node): the gravity kernel at 250 bodies, whole headless
// frames of the main scene with 250 bodies, and drawing every procedural look
// (most of a start-up without the look cache, as in the page). The native
// build makes the same program, so the two compare like for like
// (bench/README.md).
#include "KernelBodies.hpp"
#include "MainSceneBench.hpp"

#include "appearance/looks/ProceduralLooks.hpp"
#include "simulation/GravityForce.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kBodies = 250;

// Keeps the kernel's results alive, so that no call is optimised away.
volatile float g_sink = 0.0f;

// Microseconds per call of `work`, timed in `repetitions` batches of `calls`:
// the median and the fastest. `between` runs untimed before each batch.
template <typename Work, typename Between>
void report(const char* what, int repetitions, int calls, Work work, Between between) {
  std::vector<double> perCall;
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    between();
    const auto start = std::chrono::steady_clock::now();
    for (int call = 0; call < calls; ++call) work();
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    perCall.push_back(elapsed.count() / calls);
  }
  std::sort(perCall.begin(), perCall.end());
  std::printf("%-44s median %9.1f us   fastest %9.1f us   (%d x %d calls)\n", what, perCall[perCall.size() / 2],
              perCall.front(), repetitions, calls);
}

}  // namespace

int main() {
  const bench::KernelBodies bodies(kBodies);
  accretion::GravityArrays arrays;
  report(
      "gravity kernel, 250 bodies (refill + pairs)", 21, 500,
      [&] {
        bodies.load(arrays);
        arrays.accumulateMutual(accretion::GravityForce::gravConstant);
        g_sink = g_sink + arrays.ax()[0];
      },
      [] {});

  // Frames of 1/60 s with one or two physics steps each, the bodies put back
  // before every batch so that none drifts into a merger.
  bench::MainScene game;
  game.spread(kBodies, 500.0f);
  game.app().runFrame();
  report(
      "main scene frame, 250 bodies, headless", 21, 60, [&] { game.app().runFrame(); }, [&] { game.reset(); });

  report(
      "every procedural look drawn", 5, 1, [] { accretion::ProceduralLooks().generateAll(); }, [] {});
  return 0;
}
