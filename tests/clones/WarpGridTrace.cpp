// Runs a warp grid through a few hundred sub-steps of pushes (radial and
// directional, coloured and plain, gentle and far past the clamp) and prints
// a digest of every position and colour along the way. Built twice: with the
// kernels chosen at load time (AVX2 where the CPU has it) and with the plain
// x86-64 kernels only; the two must print the same.
#include "platform/render/WarpGrid.hpp"

#include "support/TestApp.hpp"

#include "platform/core/Scene.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>

namespace {

using platform::Color;
using platform::Vec3;

// FNV-1a over the bytes of `values`, carried on from `hash`.
template <typename T>
uint64_t digest(uint64_t hash, std::span<const T> values) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
  for (size_t i = 0; i < values.size_bytes(); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

}  // namespace

int main() {
  testing_support::TestApp test;
  platform::WarpGrid* grid = nullptr;
  {
    platform::Scene::Build build(test.scene());
    grid = &test.scene().createObject("grid").addComponent<platform::WarpGrid>();
  }
  const Vec3 centre = grid->restPosition(grid->columns() / 2, grid->rows() / 2);
  int subSteps = 0;
  for (int frame = 0; frame < 240; ++frame) {
    const float t = static_cast<float>(frame);
    // A body sweeping across, one rising and falling off-centre, bursts now and then.
    grid->addRadialForce(centre + Vec3{120.0f - 1.7f * t, 0.0f, 0.6f * t - 40.0f}, 50.0f, 40.0f,
                         Color{1.0f, 0.3f, 0.1f, 1.0f}, true);
    if (frame < 150) {
      grid->addDirectionalForce(centre + Vec3{-60.0f, 3.0f, 25.0f}, Vec3{8.0f, frame % 40 < 20 ? 30.0f : -30.0f, -5.0f},
                                35.0f, Color{0.2f, 1.0f, 0.4f, 0.8f}, frame % 3 == 0);
    }
    if (frame % 60 == 30) {
      grid->addRadialForce(centre + Vec3{10.0f, 0.0f, -10.0f}, 1e9f, 70.0f, Color{1.0f}, true);
      grid->addRadialForce(centre + Vec3{-90.0f, 0.0f, 60.0f}, -400.0f, 50.0f, Color{}, false);
    }
    // Frames of one to four sub-steps.
    const float seconds = platform::WarpGrid::kMaxSubStep * (0.5f + static_cast<float>(frame % 4));
    grid->simulate(seconds);
    subSteps += 1 + frame % 4;
    if (frame % 20 == 19) {
      uint64_t hash = 14695981039346656037ull;
      hash = digest(hash, grid->positions());
      hash = digest(hash, grid->colors());
      std::printf("after %d sub-steps: largest displacement %.9g, digest %016llx\n", subSteps,
                  static_cast<double>(grid->largestDisplacement()), static_cast<unsigned long long>(hash));
    }
  }
  return 0;
}
