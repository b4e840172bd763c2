// Benchmarks of the sandbox's history: one snapshot of the real main scene
// with 250 bodies into the warm ring, and the memory the full ring holds.
#include "MainSceneBench.hpp"
#include "simulation/SandboxHistory.hpp"

#include <benchmark/benchmark.h>

namespace {

void BM_Snapshot250(benchmark::State& state) {
  bench::MainScene game;
  game.registry().ChangeMaxObjects(250);
  game.spread(250, 500.0f);
  auto* history = game.scene().findObjectOfType<accretion::SandboxHistory>();
  // Warm: every slot of the ring filled once.
  for (size_t i = 0; i < accretion::SandboxHistory::kCapacity; ++i) history->captureNow();
  for (auto _ : state) {
    history->captureNow();
    benchmark::ClobberMemory();
  }
  state.counters["bodies"] = static_cast<double>(history->at(0).bodies.size());
  state.counters["ringMB"] = static_cast<double>(history->memoryBytes()) / (1024.0 * 1024.0);
  state.counters["snapshotBytes"] = static_cast<double>(history->memoryBytes()) /
                                    static_cast<double>(accretion::SandboxHistory::kCapacity);
}
BENCHMARK(BM_Snapshot250)->Unit(benchmark::kMicrosecond);

}  // namespace
