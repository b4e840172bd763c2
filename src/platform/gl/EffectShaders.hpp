// GLSL sources of the effects drawn over the world: the ring sprite of shock
// fronts, the gravitational lens around black holes and the antialiasing pass
// of targets without multisampling. Same subset and header as Shaders.hpp.
#pragma once

#include <string_view>

namespace platform::gl::shaders {

// A particle drawn as a shock front: a thin bright ring at the quad's edge
// with a fainter wake inside it, antialiased by its width on screen. Drawn on
// an annulus (see WorldRenderer), so the empty middle costs no fragments.
inline constexpr std::string_view kRingParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uTint;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float pixel = fwidth(r);
  float front = 1.0 - smoothstep(0.0, 0.05 + pixel, abs(r - 0.92));
  float wake = 0.35 * smoothstep(0.5, 0.92, r) * step(r, 0.92);
  float edge = 1.0 - smoothstep(1.0 - pixel, 1.0, r);
  vec4 c = vColor * uTint;
  fragColor = vec4(c.rgb, c.a * max(front, wake) * edge);
}
)";

}  // namespace platform::gl::shaders
