// GLSL sources of the window backends, in the subset shared by GLSL 3.30 core
// and GLSL ES 3.00 (see GlUtil.hpp for the header put in front of each).
//
// Colour: textures and colours are display (sRGB-like) values. Lighting
// converts them to linear light, adds the lights up there, and converts back,
// so falloffs and terminators look natural; blending happens on display
// values, as interfaces are designed for.
#pragma once

#include <string_view>

namespace platform::gl::shaders {

// Shared by every fragment stage that lights or converts colours.
inline constexpr std::string_view kColorFunctions = R"(
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
)";

// Meshes, one instance per object: the world matrix, its normal matrix, the
// colour and a glow colour (rim of atmospheres) arrive per instance. vLocal is
// the mesh's own position, for surfaces drawn from noise (BodyShaders.hpp).
inline constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormalMatrix0;
layout(location = 8) in vec3 aNormalMatrix1;
layout(location = 9) in vec3 aNormalMatrix2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aGlow;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec4 vGlow;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormalMatrix0, aNormalMatrix1, aNormalMatrix2) * aNormal;
  vLocal = aPosition;
  vUv = aUv;
  vColor = aColor;
  vGlow = aGlow;
  gl_Position = uViewProjection * world;
}
)";

// One source for every mesh look, chosen by defines: UNLIT (emissive),
// ATMOSPHERE (lit plus a fresnel rim of vGlow's colour, vGlow.a its power),
// or neither (lit; also the transparent look, which keeps the texture's
// alpha). WRAP lets light reach past the terminator: 0 for solid surfaces,
// more for thin translucent ones (cloud shells, rings seen edge-on to their
// star), which scatter it. Back faces (of two-sided transparent meshes) are
// lit from their own side. A see-through shell (a planet's clouds) fades
// towards its outline: seen edge-on its map averages to its mean cover, which
// would stand off the planet's rim as a grey line. Water and ice (told by
// their colour: blue well above red and green, or near white) add a soft
// highlight of each star.
inline constexpr std::string_view kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vGlow;
uniform sampler2D uMainTex;
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // xyz, range
uniform vec3 uLightColor[8];     // linear, times the intensity
uniform vec3 uAmbient;
uniform vec3 uFill;              // a dim light from the viewer where no star reaches, so form still reads
uniform vec4 uView;              // camera position (w = 1) or its forward direction (w = 0)
layout(location = 0) out vec4 fragColor;

// Diffuse light in the return value, highlights of glossiness `gloss` added to `shine`.
vec3 lightAt(vec3 n, vec3 toEye, float gloss, inout vec3 shine) {
  vec3 sum = uAmbient;
  vec3 reach = vec3(0.0);  // the stars' light here, whichever way the surface faces
  for (int i = 0; i < 8; ++i) {
    if (i >= uLightCount) break;
    vec3 toLight = uLightPosition[i].xyz - vWorld;
    float distance = length(toLight);
    float x = distance / uLightPosition[i].w;
    // Smooth to zero at the range, with most of the light kept near the source.
    float falloff = clamp(1.0 - x * x, 0.0, 1.0);
    falloff = falloff * falloff / (1.0 + 3.0 * x * x);
    vec3 l = toLight / max(distance, 1e-4);
    float facing = max((dot(n, l) + WRAP) / (1.0 + WRAP), 0.0);
    sum += uLightColor[i] * falloff * facing;
    reach += uLightColor[i] * falloff;
    if (gloss > 0.0 && dot(n, l) > 0.0) {
      float highlight = pow(max(dot(n, normalize(l + toEye)), 0.0), 48.0);
      shine += uLightColor[i] * (falloff * gloss * highlight);
    }
  }
  // The fill mostly fades out as starlight arrives, so lit bodies keep dark
  // night sides, but never quite, so that they are not black.
  float unlit = max(1.0 - smoothstep(0.0, 0.12, dot(reach, vec3(0.3333))), 0.03);
  return sum + uFill * unlit * (0.3 + 0.7 * max(dot(n, toEye), 0.0));
}

float glossOf(vec3 c) {
  float water = smoothstep(0.04, 0.15, c.b - max(c.r, c.g));
  float ice = smoothstep(0.72, 0.9, min(c.r, min(c.g, c.b)));
  return 0.6 * water + 0.3 * ice;
}

void main() {
  vec4 base = texture(uMainTex, vUv) * vColor;
#ifdef UNLIT
  fragColor = base;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = uView.w > 0.5 ? normalize(uView.xyz - vWorld) : -uView.xyz;
  vec3 shine = vec3(0.0);
  vec3 light = lightAt(n, toEye, glossOf(base.rgb), shine);
  vec3 color = toLinear(base.rgb) * light + shine;
#ifdef ATMOSPHERE
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), vGlow.a);
  // The day side's limb glows most; the night side keeps a faint ring.
  float daylight = clamp(dot(light, vec3(0.3333)), 0.0, 1.0);
  color += toLinear(vGlow.rgb) * (rim * (0.2 + 0.8 * daylight));
#endif
  float alpha = base.a;
  if (WRAP == 0.0 && alpha < 1.0) alpha *= smoothstep(0.2, 0.6, dot(n, toEye));
  fragColor = vec4(toDisplay(color), alpha);
#endif
}
)";

// Glows around luminous bodies: camera-facing quads, added to what is there.
inline constexpr std::string_view kHaloVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterRadius;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = aCenterRadius.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCenterRadius.w;
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr std::string_view kHaloFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float t = max(1.0 - r, 0.0);
  // The body's edge is at r = 0.25: a corona that falls off over about a
  // radius beyond it, brushed into soft streamers, over a wide faint skirt.
  float beyond = max(r - 0.25, 0.0) * 4.0;
  float angle = atan(vCorner.y, vCorner.x);
  float streamers = 0.8 + 0.2 * sin(5.0 * angle + 1.3) * sin(3.0 * angle - 0.4);
  float corona = exp(-beyond * (1.6 + 1.4 * streamers)) * streamers;
  float glow = 0.7 * pow(t, 2.2) + 0.8 * corona * t;
  fragColor = vec4(vColor.rgb * (glow * vColor.a), 1.0);
}
)";

// Particles: camera-facing quads, turned about the view axis.
inline constexpr std::string_view kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
  float angle = radians(aRotation);
  float c = cos(angle);
  float s = sin(angle);
  vec2 corner = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * (0.5 * aPositionSize.w);
  vec3 world = aPositionSize.xyz + uRight * corner.x + uUp * corner.y;
  vUv = aCorner * 0.5 + 0.5;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr std::string_view kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uTint;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = texture(uMainTex, vUv) * vColor * uTint;
  // Clear texels (a round sprite's corners) add nothing under either blend:
  // dropping them spares the blend and the frame's memory, and a software
  // rasteriser skips blocks where all are dropped.
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

// Warp grid lines: point colours times the grid's tint.
inline constexpr std::string_view kGridVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uTint;
out vec4 vColor;
void main() {
  vColor = aColor * uTint;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr std::string_view kGridFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Interface quads in screen pixels. Mode 0 is a plain colour, 1 a texel of
// the interface atlas (a glyph's coverage as white with alpha, or a small
// image), 2 an image of its own, read only by the IMAGE variant: a software
// rasteriser pays for every texture read in the source on every fragment.
inline constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in int aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = aMode;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr std::string_view kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uAtlas;
#ifdef IMAGE
uniform sampler2D uImage;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (vMode == 1) {
    c *= texture(uAtlas, vUv);
#ifdef IMAGE
  } else if (vMode == 2) {
    c *= texture(uImage, vUv);
#endif
  }
  fragColor = c;
}
)";

// Full-screen passes: one triangle that covers the viewport, no vertex data.
inline constexpr std::string_view kFullScreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The image-effect look: a lens that magnifies towards `uCenter` and a faint
// travelling ripple around it, both scaled by uStrength, which is about the
// largest displacement in viewport heights (0 copies the image unchanged).
// uSourceRect maps the viewport to the source's region.
inline constexpr std::string_view kRefractionFragment = R"(
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec4 uSourceRect;  // offset and size in the source's uv
uniform vec4 uTint;
uniform float uStrength;
uniform vec2 uCenter;
uniform float uAspect;
uniform float uTime;
layout(location = 0) out vec4 fragColor;
void main() {
  vec2 d = vUv - uCenter;
  d.x *= uAspect;
  float r = length(d);
  vec2 direction = r > 1e-5 ? d / r : vec2(0.0);
  float lens = exp(-r * r * 6.0) * r * 3.5;  // peaks near 0.6 at r = 0.29
  float ripple = sin(r * 48.0 - uTime * 3.0) * exp(-r * 4.0) * 0.15;
  vec2 offset = direction * ((ripple - lens) * uStrength);
  offset.x /= uAspect;
  vec2 uv = clamp(vUv + offset, 0.0, 1.0);
  fragColor = texture(uMainTex, uSourceRect.xy + uv * uSourceRect.zw) * uTint;
}
)";

// Edge smoothing of a frame drawn with one sample per pixel, on its way to
// the window. An edge is found by its contrast in brightness; walking along
// it both ways, with the mean of the pixel's row and the row across, finds
// where the step ends, and the pixel takes from its neighbour across the
// edge as much as it lies nearer that end: a shallow staircase becomes a
// ramp. A lone pixel (a star) has no edge long enough to move it and stays
// sharp. Flat pixels leave after five reads (a software rasteriser runs the
// edge work for a whole block of pixels when any of them is on an edge, so
// the walk is kept short). Every read is a whole texel: it filters far slower
// than it fetches. The frame's alpha is 1 where the world was drawn and falls
// towards 0 under the interface, whose text is smooth already and stays as
// it is.
inline constexpr std::string_view kSmoothingFragment = R"(
uniform sampler2D uFrame;
layout(location = 0) out vec4 fragColor;
const int kSearchSteps[3] = int[3](1, 2, 4);  // pixels per step along an edge, 7 in all
ivec2 last;  // the frame's last pixel
vec4 texel(ivec2 p) { return texelFetch(uFrame, clamp(p, ivec2(0), last), 0); }
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float lumaAt(ivec2 p) { return luma(texel(p).rgb); }
void main() {
  last = textureSize(uFrame, 0) - 1;
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 centre = texel(p);
  float m = luma(centre.rgb);
  float n = lumaAt(p + ivec2(0, 1)), s = lumaAt(p + ivec2(0, -1));
  float e = lumaAt(p + ivec2(1, 0)), w = lumaAt(p + ivec2(-1, 0));
  float high = max(max(max(n, s), max(e, w)), m);
  float range = high - min(min(min(n, s), min(e, w)), m);
  if (range < max(0.04, high * 0.125) || centre.a <= 0.0) {
    fragColor = vec4(centre.rgb, 1.0);
    return;
  }
  float ne = lumaAt(p + ivec2(1, 1)), nw = lumaAt(p + ivec2(-1, 1));
  float se = lumaAt(p + ivec2(1, -1)), sw = lumaAt(p + ivec2(-1, -1));
  // Second differences across rows and across columns: the larger says
  // which way the brightness turns, so the edge runs the other way.
  float acrossRows = abs(nw + sw - 2.0 * w) + 2.0 * abs(n + s - 2.0 * m) + abs(ne + se - 2.0 * e);
  float acrossColumns = abs(nw + ne - 2.0 * n) + 2.0 * abs(w + e - 2.0 * m) + abs(sw + se - 2.0 * s);
  bool horizontal = acrossRows >= acrossColumns;
  ivec2 across = horizontal ? ivec2(0, 1) : ivec2(1, 0);
  ivec2 along = horizontal ? ivec2(1, 0) : ivec2(0, 1);
  float positive = horizontal ? n : e;
  float negative = horizontal ? s : w;
  bool towardsPositive = abs(positive - m) >= abs(negative - m);
  float gradient = max(abs(positive - m), abs(negative - m));
  float edgeLuma = 0.5 * (m + (towardsPositive ? positive : negative));
  if (!towardsPositive) across = -across;

  int forward = 0, backward = 0;  // pixels walked each way
  float forwardLuma = edgeLuma, backwardLuma = edgeLuma;
  bool forwardDone = false, backwardDone = false;
  for (int i = 0; i < 3; ++i) {
    if (!forwardDone) {
      forward += kSearchSteps[i];
      ivec2 q = p + along * forward;
      forwardLuma = 0.5 * (lumaAt(q) + lumaAt(q + across));
      forwardDone = abs(forwardLuma - edgeLuma) >= 0.25 * gradient;
    }
    if (!backwardDone) {
      backward += kSearchSteps[i];
      ivec2 q = p - along * backward;
      backwardLuma = 0.5 * (lumaAt(q) + lumaAt(q + across));
      backwardDone = abs(backwardLuma - edgeLuma) >= 0.25 * gradient;
    }
    if (forwardDone && backwardDone) break;
  }
  float nearest = float(min(forward, backward));
  float endLuma = forward < backward ? forwardLuma : backwardLuma;
  // Only the end where the step turns towards this pixel's side pulls it across.
  bool pulled = (endLuma < edgeLuma) != (m < edgeLuma);
  float offset = pulled ? 0.5 - nearest / float(forward + backward) : 0.0;
  vec4 neighbour = texel(p + across);
  float weight = offset * centre.a * neighbour.a;
  fragColor = vec4(mix(centre.rgb, neighbour.rgb, weight), 1.0);
}
)";

}  // namespace platform::gl::shaders
