// The stand-alone soak: one long random-input run per seed, checked as the
// suite's soak test checks its short ones (see scripts/soak.sh).
#include "support/Runner.hpp"
#include "support/Soak.hpp"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Succeeds only when the number uses up the whole text: "12x" stops at the x, short of the end,
// and fails, as do empty text, a value too large for T and, for the unsigned options, a minus
// sign.
template <class T>
bool parse(std::string_view text, T& out) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  int64_t frames = 1'000'000;
  uint32_t firstSeed = 1;
  uint32_t seeds = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    const std::string_view value = argv[i + 1];
    // A count of zero is refused because it would run nothing, while seed 0 is accepted; an
    // unknown option ends in the final false.
    const bool ok = option == "--frames" ? parse(value, frames) && frames > 0
                    : option == "--seed" ? parse(value, firstSeed)
                    : option == "--seeds" ? parse(value, seeds) && seeds > 0
                                          : false;
    if (!ok) {
      std::fprintf(stderr, "usage: accretion_soak [--frames N] [--seed S] [--seeds COUNT]\n");
      return 2;
    }
  }
  const std::string dir = testing_support::makeTempDir("soak-run");
  int failed = 0;
  // With --seed 5 --seeds 3 this runs 5, 6 and 7, and a seed with problems does not stop the later
  // ones.
  for (uint32_t seed = firstSeed; seed < firstSeed + seeds; ++seed) {
    const auto [problems, gameSeconds] = testing_support::soakRun(seed, frames, dir);
    std::printf("soak: seed %u, %lld frames, %.1f s of game time: %s\n", seed, static_cast<long long>(frames),
                gameSeconds, problems.empty() ? "sound" : "PROBLEMS");
    for (const auto& problem : problems) std::printf("  %s\n", problem.c_str());
    // Counts seeds, not problems: a run with three problems adds one.
    failed += problems.empty() ? 0 : 1;
  }
  std::printf("soak: scripts, dumps and logs are in %s\n", dir.c_str());
  return failed == 0 ? 0 : 1;
}
