// Fuzz target: the sandbox save reader. Whatever the text, it ends with a
// sandbox inside the format's ranges or with one message naming the file.
#include "fuzz/FuzzTarget.hpp"

#include "simulation/SandboxFile.hpp"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr accretion::SandboxFileLimits kLimits{.maxBodies = 250, .tierCount = 12};
  std::string error;
  const auto sandbox = accretion::readSandboxFile(text, "fuzz.json", kLimits, error);
  if (!sandbox) {
    if (error.rfind("fuzz.json", 0) != 0) std::abort();  // every refusal names the file
    return 0;
  }
  const auto& state = sandbox->state;
  if (state.bodies.size() > kLimits.maxBodies) std::abort();
  for (const auto& body : state.bodies) {
    if (!(body.mass >= 0.0f && body.mass <= 80000.0f) || !std::isfinite(body.position.x) ||
        !std::isfinite(body.velocity.y) || body.name.size() > accretion::kMaxSavedNameLength ||
        body.tier >= static_cast<int32_t>(kLimits.tierCount)) {
      std::abort();
    }
  }
  const auto inBodies = [&](int32_t index) { return index >= -1 && index < static_cast<int32_t>(state.bodies.size()); };
  if (!inBodies(state.followed) || !inBodies(state.lastSpawn)) std::abort();
  for (int32_t member : state.undoMembers) {
    if (!inBodies(member)) std::abort();
  }
  return 0;
}
