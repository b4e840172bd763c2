// The sky pass and its shaders.
#include "platform/gl/SkyPass.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderWorld.hpp"
#include "platform/render/Skybox.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <tuple>

namespace platform::gl {

namespace {

// The ray of each corner of a triangle that covers the viewport; rays are
// linear in screen position, so interpolating them is exact.
constexpr std::string_view kSkyVertex = R"(
uniform vec3 uRayCenter;  // world direction through the viewport's centre
uniform vec3 uRayRight;   // added per unit of x in normalised device coordinates
uniform vec3 uRayUp;      // and per unit of y
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vRay = uRayCenter + p.x * uRayRight + p.y * uRayUp;
  // z = w puts it on the far plane: whatever was drawn before stays in front.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// PANORAMA: the map's colour in the ray's direction; else the drawn field.
// Colours are display values, as everywhere.
constexpr std::string_view kSkyFragment = R"(
in vec3 vRay;
uniform float uPixelAngle;  // radians a pixel spans at the viewport's centre
uniform float uBrightness;
#ifdef PANORAMA
uniform sampler2D uPanorama;
uniform float uLod;         // the map's level whose texels are about a pixel
#endif
layout(location = 0) out vec4 fragColor;

const float kPi = 3.14159265;
// The galaxy's plane, tilted against the plane the bodies move in, and the
// direction of its bright centre (in that plane).
const vec3 kGalaxyPole = vec3(0.3797, 0.8193, -0.4296);
const vec3 kGalaxyCentre = vec3(-0.9073, 0.4205, 0.0);

// Three well-mixed 32-bit numbers from three (a PCG-style permutation).
uvec3 hash3(uvec3 v) {
  v = v * 1664525u + 1013904223u;
  v.x += v.y * v.z; v.y += v.z * v.x; v.z += v.x * v.y;
  v ^= v >> 16u;
  v.x += v.y * v.z; v.y += v.z * v.x; v.z += v.x * v.y;
  return v;
}

// Stars of one layer: each face of the cube around the viewer is a grid of
// `cells` x `cells`, and `share` of the cells hold a star, kept clear of the
// cell's edges so that no neighbour needs looking at. A star is a spot about
// a pixel wide whatever the screen; cells only a few pixels wide (a small
// view) fade out rather than fill the view with grey.
vec3 starLayer(vec3 dir, float cells, uint layer, float share, float peak) {
  vec3 a = abs(dir);
  int axis = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
  float major = axis == 0 ? dir.x : (axis == 1 ? dir.y : dir.z);
  vec2 st = (axis == 0 ? dir.yz : (axis == 1 ? dir.xz : dir.xy)) / abs(major);
  vec2 cell = min(floor((st * 0.5 + 0.5) * cells), vec2(cells - 1.0));
  uint face = uint(axis * 2) + (major > 0.0 ? 0u : 1u);
  vec3 r = vec3(hash3(uvec3(uvec2(cell), face + layer * 6u))) * (1.0 / 4294967296.0);
  if (r.z >= share) return vec3(0.0);
  vec2 starSt = (cell + 0.25 + 0.5 * r.xy) / cells * 2.0 - 1.0;
  float s = sign(major);
  vec3 star = axis == 0 ? vec3(s, starSt) : (axis == 1 ? vec3(starSt.x, s, starSt.y) : vec3(starSt, s));
  float pixels = length(cross(dir, normalize(star))) / uPixelAngle;
  float cellPixels = 2.0 / (cells * uPixelAngle);
  float b = r.z / share;  // uniform in [0, 1): most stars faint, a few bright
  float strength = peak * (0.15 + 0.85 * b * b) * smoothstep(3.0, 8.0, cellPixels);
  float warmth = fract(r.x * 13.7 + r.y * 7.3);
  vec3 tint = mix(vec3(0.72, 0.82, 1.0), vec3(1.0, 0.86, 0.7), warmth);
  return tint * strength * exp(-1.2 * pixels * pixels);
}

void main() {
  vec3 dir = normalize(vRay);
#ifdef PANORAMA
  // The map's own stars are blurred at this size: sharp ones go over it.
  vec2 uv = vec2(atan(dir.x, dir.z) / (2.0 * kPi) + 0.5, asin(clamp(dir.y, -1.0, 1.0)) / kPi + 0.5);
  vec3 colour = textureLod(uPanorama, uv, uLod).rgb;
  colour += starLayer(dir, 24.0, 0u, 0.5, 0.8);
  colour += starLayer(dir, 60.0, 1u, 0.35, 0.45);
#else
  float h = dot(dir, kGalaxyPole);  // the sine of the height above the galaxy's plane
  float band = exp(-h * h * 22.0);
  float clumps = 0.6 + 0.4 * sin(dir.x * 9.0 + sin(dir.z * 7.0) * 1.3) * sin(dir.z * 11.0 + dir.y * 5.0);
  float lane = 1.0 - 0.55 * exp(-h * h * 800.0) * (0.5 + 0.5 * sin(dir.x * 23.0 + dir.y * 17.0));
  float core = exp(-3.0 * (1.0 - dot(dir, kGalaxyCentre)));
  vec3 colour = vec3(0.006, 0.007, 0.016);
  colour += (vec3(0.07, 0.08, 0.12) + vec3(0.12, 0.08, 0.04) * core) * band * clumps * lane;
  colour += starLayer(dir, 24.0, 0u, 0.6, 1.0);
  colour += starLayer(dir, 60.0, 1u, 0.5 + 0.4 * band, 0.6);
  colour += starLayer(dir, 140.0, 2u, 0.25 + 0.6 * band, 0.35);
#endif
  fragColor = vec4(colour * uBrightness, 1.0);
}
)";

}  // namespace

// The cache and the draw counter are held by reference, so both must outlive this pass.
SkyPass::SkyPass(GpuCache& cache, DrawCounter& draws) : m_cache(cache), m_draws(draws) {}

// Deleting the name 0 is a no-op in GL, so this also holds when init() stopped before it made the
// vertex array.
SkyPass::~SkyPass() { glDeleteVertexArrays(1, &m_emptyVao); }

// Both programs come from the same two sources. The PANORAMA define swaps the drawn galaxy for the
// map lookup and brings in uPanorama and uLod, so a change to the shared vertex shader or to
// starLayer reaches both skies.
void SkyPass::compile() {
  m_stars.program.start("sky", "", kSkyVertex, kSkyFragment);
  m_panorama.program.start("sky panorama", "#define PANORAMA\n", kSkyVertex, kSkyFragment);
}

// Runs after compile(), and once, since each success generates a vertex array. The first program
// that fails ends it with `error` passed on from finish(), and draw() must not be used then.
bool SkyPass::init(std::string& error) {
  for (SkyProgram* target : {&m_stars, &m_panorama}) {
    if (!target->program.finish(error)) return false;
    target->rayCenter = target->program.uniform("uRayCenter");
    target->rayRight = target->program.uniform("uRayRight");
    target->rayUp = target->program.uniform("uRayUp");
    target->pixelAngle = target->program.uniform("uPixelAngle");
    target->brightness = target->program.uniform("uBrightness");
    // The star program declares neither uPanorama nor uLod. draw() touches these two locations
    // only when the sky has a panorama, which is also when it picks the program that has them.
    target->panorama = target->program.uniform("uPanorama");
    target->lod = target->program.uniform("uLod");
  }
  // The vertex shader makes its corners from gl_VertexID, so there are no attributes or buffers,
  // but a core profile still refuses to draw without a vertex array bound.
  glGenVertexArrays(1, &m_emptyVao);
  return true;
}

const Skybox* SkyPass::skyOf(const RenderWorld& world, const Camera& camera) {
  for (const Skybox* sky : world.skyboxes) {
    // Objects are compared by address: a Skybox counts only if it sits on the very object that
    // carries the camera.
    if (&sky->gameObject() != &camera.gameObject()) continue;
    // A disabled Skybox does not end the search, so with several on one object the first enabled
    // one in the world's list wins.
    if (sky->isActiveAndEnabled() && !sky->gameObject().isDestroying()) return sky;
  }
  return nullptr;
}

// Besides depth writes and blending, this leaves the GL_LEQUAL depth test on, culling off and its
// program in use, so a later pass has to set what it needs.
void SkyPass::draw(const Camera& camera, const Skybox& sky) {
  // A flat (orthographic) view looks along one direction: it has no sky.
  const float viewportHeight = camera.pixelRect().height;
  // A height of zero must stop here, as the pixel angle below divides by it.
  if (camera.orthographic || viewportHeight <= 0.0f) return;
  // The camera's own conversions give its rays, whatever its conventions.
  const Vec3 eye = camera.transform().position();
  // Subtracting the eye leaves a pure direction, which is why moving the camera does not shift the
  // sky. Its length does not matter: the fragment shader normalises the ray.
  const Vec3 center = camera.viewportToWorldPoint({0.5f, 0.5f, 1.0f}) - eye;
  // From the centre to the right edge is one unit of x in device coordinates, so this difference
  // is exactly the step uRayRight stands for; `up` does the same for y.
  const Vec3 right = camera.viewportToWorldPoint({1.0f, 0.5f, 1.0f}) - eye - center;
  const Vec3 up = camera.viewportToWorldPoint({0.5f, 1.0f, 1.0f}) - eye - center;
  // The ratio of the lengths is the tangent of half the vertical field of view. With 90 degrees
  // and 1000 pixels it is 1, giving 2 * 1 / 1000 = 0.002 radians a pixel.
  const float pixelAngle = 2.0f * glm::length(up) / glm::length(center) / viewportHeight;

  const SkyProgram& p = sky.panorama ? m_panorama : m_stars;
  p.program.use();
  glUniform3fv(p.rayCenter, 1, &center.x);
  glUniform3fv(p.rayRight, 1, &right.x);
  glUniform3fv(p.rayUp, 1, &up.x);
  glUniform1f(p.pixelAngle, pixelAngle);
  glUniform1f(p.brightness, sky.brightness);
  if (sky.panorama) {
    // The map's width spans a full turn of 2 pi radians: 4096 texels make about 652 per radian.
    const float texelsPerRadian = static_cast<float>(sky.panorama->width) / (2.0f * std::numbers::pi_v<float>);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_cache.texture(sky.panorama).id);
    glUniform1i(p.panorama, 0);
    // Texels per pixel, as a mip level: 652 * 0.002 is about 1.3, whose log2 is 0.38. A magnified
    // map would give a negative level, hence the floor of 0. The level is passed in because the
    // map coordinate jumps where the panorama's ends meet, and a level derived from neighbouring
    // pixels would be far too coarse along that seam.
    glUniform1f(p.lod, std::max(0.0f, std::log2(texelsPerRadian * pixelAngle)));
  }
  glEnable(GL_DEPTH_TEST);
  // The triangle's depth is exactly 1, the same as in a buffer cleared to 1. GL_LESS would reject
  // the sky on just those untouched pixels.
  glDepthFunc(GL_LEQUAL);
  // The sky has nothing to add to the depth buffer. glClear obeys this mask too, so it must be
  // turned on again before the next depth clear.
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(m_emptyVao);
  m_draws.count();
  // Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), which covers the whole viewport
  // with no diagonal seam.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace platform::gl
