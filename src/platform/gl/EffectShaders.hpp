// GLSL sources of the effects drawn over the world: the ring sprite of shock
// fronts and the gravitational lens around black holes. Same subset and
// header as Shaders.hpp.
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

// The lens around a black hole: a screen-aligned quad over the hole reaching
// aReach body radii, in framebuffer pixels. Each fragment takes the colour
// from where a point lens would have sent its light, the bend fading out
// towards the reach so the quad's edge is seamless; within the radius whose
// light would come from the hole itself all is shadow, and a thin photon ring
// rims it.
inline constexpr std::string_view kLensVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreRadiusReach;  // pixels, pixels, pixels, body radii
layout(location = 2) in float aDepth;             // of the hole's near side, in normalised device depth
uniform vec4 uViewport;                           // x, y, width, height in framebuffer pixels
out vec2 vCentre;
out float vRadius;
out float vReach;
void main() {
  vCentre = aCentreRadiusReach.xy;
  vRadius = aCentreRadiusReach.z;
  vReach = aCentreRadiusReach.w;
  vec2 pixel = vCentre + aCorner * (vRadius * vReach);
  gl_Position = vec4((pixel - uViewport.xy) / uViewport.zw * 2.0 - 1.0, aDepth, 1.0);
}
)";

inline constexpr std::string_view kLensFragment = R"(
in vec2 vCentre;
in float vRadius;
in float vReach;
uniform sampler2D uFrame;  // a copy of the framebuffer around the holes
uniform vec2 uFrameSize;   // of the copy's texture, pixels
uniform vec4 uCopied;      // the copied box: x0, y0, x1, y1 in pixels
layout(location = 0) out vec4 fragColor;
const float kEinstein2 = 1.2;  // squared Einstein radius, in body radii
void main() {
  vec2 d = gl_FragCoord.xy - vCentre;
  float pixels = length(d);
  float r = pixels / vRadius;
  if (r > vReach) discard;
  float outer = r / vReach;
  float fade = (1.0 - outer * outer) * (1.0 - outer * outer);
  float bent = r - kEinstein2 * fade / max(r, 1e-3);
  vec2 direction = pixels > 1e-3 ? d / pixels : vec2(1.0, 0.0);
  vec2 source = clamp(vCentre + direction * (bent * vRadius), uCopied.xy + 0.5, uCopied.zw - 0.5);
  vec3 c = texture(uFrame, source / uFrameSize).rgb;
  // bent < 1 (it grows with r): the light would have left from within the
  // hole, or crossed its shadow to an image of the far side; both are dark.
  float edge = 1.5 / vRadius + 0.02;
  float shadow = smoothstep(1.0 - edge, 1.0 + edge, bent);
  float photons = exp(-pow((bent - 1.0) / (0.06 + edge), 2.0));
  fragColor = vec4(c * shadow + vec3(1.0, 0.78, 0.52) * (0.55 * photons), 1.0);
}
)";

}  // namespace platform::gl::shaders
