// Peak resident memory of a long headless run of the 250-body main scene:
// the bodies are put back at their places now and then, so that the scene
// neither drifts apart nor merges into a few, and every frame does the same
// work. scripts/memory.sh compares a short run with a ten times longer one.
#include "MainSceneBench.hpp"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <sys/resource.h>

int main(int argc, char** argv) {
  long long frames = 0;
  const std::string_view text = argc == 2 ? argv[1] : "";
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), frames);
  if (parsed.ec != std::errc{} || parsed.ptr != text.data() + text.size() || frames < 1) {
    std::fprintf(stderr, "usage: accretion_memory FRAMES\n");
    return 2;
  }
  bench::MainScene game;
  game.spread(250, 40.0f);
  for (long long frame = 0; frame < frames; ++frame) {
    if (frame % 600 == 0) game.reset();
    game.app().runFrame();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%lld frames, 250 bodies: peak resident memory %ld KiB\n", frames, usage.ru_maxrss);
  return 0;
}
