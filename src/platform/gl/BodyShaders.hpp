// GLSL sources for the surfaces of luminous bodies, in the same GLSL 3.30 /
// GLSL ES 3.00 subset as Shaders.hpp: a gradient noise evaluated on the
// sphere's own direction, and the star surface drawn with it.
//
// Why in the fragment stage rather than in the texture: an equirectangular map
// stretches towards the poles and shows its texels up close, while noise taken
// at the surface point has the same grain everywhere and at every distance.
#pragma once

#include <string_view>

namespace platform::gl::shaders {

// Smooth 3D gradient noise (about [-1, 1]) and a sum of octaves whose finer
// octaves fade out where a pixel spans more than about half their wavelength,
// so a small or distant surface neither sparkles nor pays for detail it cannot
// show. `footprint` is the pixel's size in the noise's units at frequency 1.
inline constexpr std::string_view kNoiseFunctions = R"(
uint hashCell(uvec3 v) {
  uint h = v.x * 1597334677u ^ v.y * 3812015801u ^ v.z * 2798796415u;
  h = (h ^ (h >> 15u)) * 2246822519u;
  h = (h ^ (h >> 13u)) * 3266489917u;
  return h ^ (h >> 16u);
}
vec3 gradientAt(vec3 cell) {
  // Offset so that the cell indices stay positive before the unsigned hash.
  uint h = hashCell(uvec3(cell + 4096.0));
  return vec3(float(h & 1023u), float((h >> 10u) & 1023u), float((h >> 20u) & 1023u)) / 511.5 - 1.0;
}
float gradientNoise(vec3 p) {
  vec3 i = floor(p);
  vec3 f = p - i;
  vec3 u = f * f * f * (f * (f * 6.0 - 15.0) + 10.0);
  float n000 = dot(gradientAt(i), f);
  float n100 = dot(gradientAt(i + vec3(1, 0, 0)), f - vec3(1, 0, 0));
  float n010 = dot(gradientAt(i + vec3(0, 1, 0)), f - vec3(0, 1, 0));
  float n110 = dot(gradientAt(i + vec3(1, 1, 0)), f - vec3(1, 1, 0));
  float n001 = dot(gradientAt(i + vec3(0, 0, 1)), f - vec3(0, 0, 1));
  float n101 = dot(gradientAt(i + vec3(1, 0, 1)), f - vec3(1, 0, 1));
  float n011 = dot(gradientAt(i + vec3(0, 1, 1)), f - vec3(0, 1, 1));
  float n111 = dot(gradientAt(i + vec3(1, 1, 1)), f - vec3(1, 1, 1));
  return 1.6 * mix(mix(mix(n000, n100, u.x), mix(n010, n110, u.x), u.y),
                   mix(mix(n001, n101, u.x), mix(n011, n111, u.x), u.y), u.z);
}
// Each octave turned against the last, so no grid direction lines up.
const mat3 kOctaveTurn = mat3(0.00, 0.80, 0.60, -0.80, 0.36, -0.48, -0.60, -0.48, 0.64);
float fbm(vec3 p, int octaves, float footprint) {
  float sum = 0.0;
  float amplitude = 0.5;
  float frequency = 1.0;
  for (int i = 0; i < 6; ++i) {
    if (i >= octaves) break;
    float shown = clamp(1.5 - 2.0 * footprint * frequency, 0.0, 1.0);
    if (shown <= 0.0) break;
    sum += amplitude * shown * gradientNoise(p);
    p = kOctaveTurn * p * 2.03;
    amplitude *= 0.5;
    frequency *= 2.03;
  }
  return sum;
}
)";

// A star: slowly churning plasma in the colour of its surface (vColor, the
// texture's mean times the material's colour), hotter cells with cooler lanes
// between them, darker and redder towards the limb as real photospheres are.
// Drawn by the mesh vertex stage; vLocal is the point on the unit mesh, so the
// pattern turns with the star.
inline constexpr std::string_view kStarFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec4 vColor;
uniform vec4 uView;
uniform float uTime;  // seconds
layout(location = 0) out vec4 fragColor;

void main() {
  vec3 d = normalize(vLocal);
  vec3 n = normalize(vNormal);
  vec3 toEye = uView.w > 0.5 ? normalize(uView.xyz - vWorld) : -uView.xyz;
  float mu = clamp(dot(n, toEye), 0.0, 1.0);
  float footprint = length(fwidth(d));

  float t = uTime * 0.05;
  // Large slow cells push the fine granulation around, so it flows.
  vec3 warp = vec3(gradientNoise(d * 2.5 + vec3(0.0, t, 0.0)), gradientNoise(d * 2.5 + vec3(5.2, -t, 1.3)),
                   gradientNoise(d * 2.5 + vec3(1.7, 9.2, t)));
  float mottle = fbm(d * 4.0 + warp * 0.5, 3, footprint * 4.0);
  float granules = fbm(d * 22.0 + warp * 1.5 + vec3(t * 2.0), 2, footprint * 22.0);
  // Fine granules are the noise itself, soft blobs brighter and darker than
  // the mottle; a ridge of its absolute value would draw a web of threads.
  float heat = clamp(0.5 + 0.6 * mottle + 0.35 * granules, 0.0, 1.0);

  vec3 base = toLinear(vColor.rgb);
  float peak = max(max(base.r, base.g), max(base.b, 1e-3));
  vec3 hue = base / peak;
  // Cool lanes take a deeper hue; hot cells the next hue up a glowing body's
  // scale (red to orange, yellow to white), not white itself, which would
  // turn a red star pink.
  vec3 tint = mix(hue * hue, hue, smoothstep(0.0, 0.5, heat));
  vec3 hotter = min(hue * vec3(1.0, 1.35, 1.1) + 0.15, vec3(1.0));
  vec3 plasma = mix(tint, hotter, 0.6 * heat * heat) * mix(0.6, 1.6, heat) * peak;
  // Limb darkening (a quadratic law) with a redder edge.
  float limb = 1.0 - 0.5 * (1.0 - mu) - 0.2 * (1.0 - mu) * (1.0 - mu);
  vec3 color = plasma * limb * mix(hue, vec3(1.0), mu);
  fragColor = vec4(toDisplay(color), 1.0);
}
)";

}  // namespace platform::gl::shaders
