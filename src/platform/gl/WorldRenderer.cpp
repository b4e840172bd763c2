// Culling, batching and drawing of the world for one camera at a time.
#include "platform/gl/WorldRenderer.hpp"

#include "platform/Application.hpp"
#include "platform/render/Camera.hpp"
#include "platform/core/Layers.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/WarpGrid.hpp"
#include "platform/gl/BodyShaders.hpp"
#include "platform/gl/EffectShaders.hpp"
#include "platform/gl/Shaders.hpp"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

namespace platform::gl {

namespace {

// Draws the world for each camera in turn from lists that are gathered once a frame. beginFrame()
// turns the renderers into candidates and the lights into sources. drawCamera() then culls, sorts
// and groups them for its camera into one instance array, uploads that with the glows and
// particles, and issues the draws, opaque first and blended after. compile() must come before
// init(), and init() before any drawing. The draw methods read batch starts and buffer offsets set
// earlier in the same drawCamera() call, so its order of steps matters.
constexpr int kMaxLights = 8;
constexpr float kHaloScale = 4.0f;  // glow radius in body radii
// Stands in for the colour of a mesh without a material, or with one of kind ImageEffect.
constexpr Color kFallbackColor{0.95f, 0.25f, 0.85f, 1.0f};
constexpr Vec3 kAmbient{0.02f};     // linear: night sides stay just readable
constexpr Vec3 kFill{0.5f, 0.52f, 0.58f};  // linear, cool: bodies far from any star keep their form and colour
constexpr int kGlowTextureSize = 64;
// The annulus ring sprites are drawn on: its segments' outer edge stays
// outside the unit circle, its inner edge inside the ring's wake.
constexpr int kAnnulusSegments = 32;
constexpr float kAnnulusInner = 0.48f;

// A float slot of unlit materials: above zero, a bright surface is drawn as plasma.
constexpr std::string_view kPlasmaSlot = "_Plasma";
constexpr std::string_view kLensSlot = "_Lens";

float luminance(Vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

uint32_t packColor(Color c) {
  const auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return channel(c.r) | (channel(c.g) << 8) | (channel(c.b) << 16) | (channel(c.a) << 24);
}

const void* byteOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The six planes of a view-projection matrix, normals pointing inwards.
struct Frustum {
  std::array<Vec4, 6> planes;

  // In clip space a visible point satisfies -w <= x <= w, and likewise for y and z, so each plane
  // is the last row plus or minus another row. GLM indexes columns first, hence m[column][i].
  explicit Frustum(const Mat4& m) {
    const auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // Dividing by the normal's length makes the plane equation give a distance in world units,
    // which sees() compares with a radius.
    for (Vec4& plane : planes) plane /= glm::length(Vec3(plane));
  }

  // A negative radius means the bounds are unknown and is never culled. The test errs towards
  // drawing: a sphere centred 3 outside a plane is dropped at radius 2 but passes that plane at
  // radius 5, even if it lies beyond a corner of the view.
  bool sees(Vec3 center, float radius) const {
    if (radius < 0.0f) return true;
    for (const Vec4& plane : planes) {
      if (glm::dot(Vec3(plane), center) + plane.w < -radius) return false;
    }
    return true;
  }
};

// Where a camera's view is centred: where it looks at the plane of the bodies
// (y = 0) when it does so within its clip range, else a point ahead of it.
Vec3 viewFocus(const Camera& camera) {
  const Vec3 position = camera.transform().position();
  const Vec3 forward = camera.transform().forward();
  if (std::fabs(forward.y) > 1e-3f) {
    // A camera at height 50 with a forward.y of -0.5 meets the plane after -50 / -0.5 = 100 units.
    // A view almost parallel to the plane is kept out above, as the quotient would explode.
    const float distance = -position.y / forward.y;
    if (distance >= camera.nearClipPlane && distance <= camera.farClipPlane) return position + forward * distance;
  }
  return position + forward * std::min(camera.farClipPlane, 100.0f);
}

// The view vector the atmosphere rim needs: the eye position for
// perspective cameras, the common forward direction for orthographic ones.
Vec4 viewUniform(const Camera& camera) {
  // The last component tells the two apart: 0 goes with a direction, 1 with a position.
  if (camera.orthographic) return Vec4(camera.transform().forward(), 0.0f);
  return Vec4(camera.transform().position(), 1.0f);
}

size_t align16(size_t bytes) { return (bytes + 15) & ~size_t{15}; }

}  // namespace

// Fills in the candidate's matrices and bounding sphere, or returns false and leaves it untouched
// when the matrix flattens the object. addMesh() and addSprite() then drop the object.
bool WorldRenderer::place(const Mat4& model, float boundingRadius, Candidate& candidate) {
  const glm::mat3 linear(model);
  // A uniform scale below about 0.0001 falls under this limit. The inverse below needs a
  // determinant that is not zero.
  if (std::fabs(glm::determinant(linear)) < 1e-12f) return false;  // collapsed: nothing to see
  candidate.model = model;
  candidate.normalMatrix = glm::inverseTranspose(linear);
  // The longest column is the largest axis scale, so the sphere still covers an unevenly scaled
  // mesh: scales 1, 3 and 2 turn a radius of 0.5 into 1.5.
  const float scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
  candidate.center = Vec3(model[3]);
  // The value -1 marks unknown bounds: sees() lets it through, and collect() gives it neither a
  // minimum size nor a glow or lens.
  candidate.radius = boundingRadius > 0.0f ? boundingRadius * scale : -1.0f;
  return true;
}

WorldRenderer::WorldRenderer(GpuCache& cache, DrawCounter& draws)
    : m_cache(cache), m_draws(draws), m_lens(draws), m_sky(cache, draws), m_spriteQuad([] {
  // The sprite renderers' quad: the unit square of the xy plane, facing -z.
  auto quad = std::make_shared<Mesh>();
  quad->name = "spriteQuad";
  const Vec3 normal{0.0f, 0.0f, -1.0f};
  quad->vertices = {{{0, 0, 0}, normal, {0, 0}}, {{1, 0, 0}, normal, {1, 0}}, {{1, 1, 0}, normal, {1, 1}},
                    {{0, 1, 0}, normal, {0, 1}}};
  quad->indices = {0, 1, 2, 0, 2, 3};
  // Measured from the origin, which is a corner of this quad, to the far corner at (1, 1).
  quad->boundingRadius = std::sqrt(2.0f);
  return MeshPtr(std::move(quad));
}()) {}

WorldRenderer::~WorldRenderer() {
  glDeleteBuffers(1, &m_cornerBuffer);
  glDeleteVertexArrays(1, &m_haloVao);
  glDeleteVertexArrays(1, &m_particleVao);
  glDeleteVertexArrays(1, &m_ringVao);
  glDeleteBuffers(1, &m_annulusBuffer);
  glDeleteVertexArrays(1, &m_gridVao);
  glDeleteBuffers(1, &m_gridIndexBuffer);
  glDeleteTextures(1, &m_glowTexture);
}

namespace {

// Joined on the first call and kept, so the text behind the returned reference stays valid. Four
// mesh programs share it and differ only in their defines.
const std::string& meshFragment() {
  static const std::string source = std::string(shaders::kColorFunctions) + std::string(shaders::kMeshFragment);
  return source;
}

const std::string& starFragment() {
  static const std::string source =
      std::string(shaders::kColorFunctions) + std::string(shaders::kNoiseFunctions) + std::string(shaders::kStarFragment);
  return source;
}

}  // namespace

void WorldRenderer::compile() {
  m_lens.compile();
  m_lit.program.start("lit", "#define WRAP 0.0\n", shaders::kMeshVertex, meshFragment());
  m_translucent.program.start("translucent", "#define WRAP 1.0\n", shaders::kMeshVertex, meshFragment());
  m_atmosphere.program.start("atmosphere", "#define WRAP 0.0\n#define ATMOSPHERE\n", shaders::kMeshVertex, meshFragment());
  m_unlit.program.start("unlit", "#define WRAP 0.0\n#define UNLIT\n", shaders::kMeshVertex, meshFragment());
  m_star.program.start("star", "", shaders::kMeshVertex, starFragment());
  m_halo.program.start("halo", "", shaders::kHaloVertex, shaders::kHaloFragment);
  m_particle.program.start("particle", "", shaders::kParticleVertex, shaders::kParticleFragment);
  m_ringParticle.program.start("ring particle", "", shaders::kParticleVertex, shaders::kRingParticleFragment);
  m_gridProgram.program.start("grid", "", shaders::kGridVertex, shaders::kGridFragment);
  m_sky.compile();
}

// Stops at the first program that fails, with the buffers and textures below not yet made, so
// nothing may be drawn after a false result.
bool WorldRenderer::init(std::string& error) {
  if (!m_lens.init(error)) return false;
  for (MeshProgram* p : {&m_lit, &m_translucent, &m_atmosphere, &m_unlit}) {
    if (!p->program.finish(error)) return false;
    p->viewProjection = p->program.uniform("uViewProjection");
    p->mainTex = p->program.uniform("uMainTex");
    p->lightCount = p->program.uniform("uLightCount");
    p->lightPosition = p->program.uniform("uLightPosition");
    p->lightColor = p->program.uniform("uLightColor");
    p->ambient = p->program.uniform("uAmbient");
    p->fill = p->program.uniform("uFill");
    p->view = p->program.uniform("uView");
  }
  // The star program shares the mesh vertex shader, but no light or texture uniforms are looked up
  // for it, so drawCamera() feeds it apart from setLights().
  if (!m_star.program.finish(error)) return false;
  m_star.viewProjection = m_star.program.uniform("uViewProjection");
  m_star.view = m_star.program.uniform("uView");
  m_star.time = m_star.program.uniform("uTime");
  for (BillboardProgram* target : {&m_halo, &m_particle, &m_ringParticle}) {
    if (!target->program.finish(error)) return false;
    target->viewProjection = target->program.uniform("uViewProjection");
    target->right = target->program.uniform("uRight");
    target->up = target->program.uniform("uUp");
    target->mainTex = target->program.uniform("uMainTex");
    target->tint = target->program.uniform("uTint");
  }
  if (!m_gridProgram.program.finish(error)) return false;
  m_gridProgram.viewProjection = m_gridProgram.program.uniform("uViewProjection");
  m_gridProgram.tint = m_gridProgram.program.uniform("uTint");
  if (!m_sky.init(error)) return false;

  // Quad corners as a triangle strip, shared by glows and particles.
  const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
  glGenBuffers(1, &m_cornerBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, m_cornerBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  // A triangle strip around the ring sprites' annulus, in the same corner space.
  std::vector<float> annulus;
  // With 32 segments this is 1 / cos(pi / 32), about 1.0048, which puts the middle of each
  // straight outer edge right on the unit circle.
  const float outer = 1.0f / std::cos(3.14159265f / kAnnulusSegments);
  // The last step repeats the first angle to close the strip. That makes 33 pairs, or 66 vertices,
  // the count drawParticles() asks for.
  for (int i = 0; i <= kAnnulusSegments; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kAnnulusSegments;
    for (float radius : {outer, kAnnulusInner}) {
      annulus.push_back(radius * std::cos(angle));
      annulus.push_back(radius * std::sin(angle));
    }
  }
  glGenBuffers(1, &m_annulusBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, m_annulusBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(annulus.size() * sizeof(float)), annulus.data(), GL_STATIC_DRAW);
  for (auto [vao, corners, instanceAttributes] : {std::tuple{&m_haloVao, m_cornerBuffer, 2u},
                                                  std::tuple{&m_particleVao, m_cornerBuffer, 3u},
                                                  std::tuple{&m_ringVao, m_annulusBuffer, 3u}}) {
    glGenVertexArrays(1, vao);
    glBindVertexArray(*vao);
    // The corner pointer is fixed here, as the vertex array remembers the buffer bound at the
    // call. The per-instance pointers are set at draw time, since their offsets change with what
    // is uploaded.
    glBindBuffer(GL_ARRAY_BUFFER, corners);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    for (GLuint location = 1; location <= instanceAttributes; ++location) {
      glEnableVertexAttribArray(location);
      glVertexAttribDivisor(location, 1);
    }
  }
  glGenVertexArrays(1, &m_gridVao);
  glBindVertexArray(m_gridVao);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glGenBuffers(1, &m_gridIndexBuffer);
  // Bound while m_gridVao is current, so the vertex array keeps it; unbinding the array afterwards
  // protects that from later binds.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_gridIndexBuffer);
  glBindVertexArray(0);

  // A soft round glow for particle systems without a texture.
  std::vector<uint8_t> glow(static_cast<size_t>(kGlowTextureSize) * kGlowTextureSize * 4);
  for (int y = 0; y < kGlowTextureSize; ++y) {
    for (int x = 0; x < kGlowTextureSize; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kGlowTextureSize * 2.0f - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / kGlowTextureSize * 2.0f - 1.0f;
      const float t = std::max(0.0f, 1.0f - std::sqrt(u * u + v * v));
      uint8_t* texel = &glow[(static_cast<size_t>(y) * kGlowTextureSize + static_cast<size_t>(x)) * 4];
      texel[0] = texel[1] = texel[2] = 255;
      // Squaring softens the falloff: halfway out, t is 0.5 and alpha 0.25 * 255 + 0.5, stored as
      // 64. The colour stays white, so tinting can give it any hue.
      texel[3] = static_cast<uint8_t>(t * t * 255.0f + 0.5f);
    }
  }
  glGenTextures(1, &m_glowTexture);
  glBindTexture(GL_TEXTURE_2D, m_glowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kGlowTextureSize, kGlowTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, glow.data());
  // The texture has no mipmaps, and GL's default minifying filter needs them, so without this it
  // would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, m_lineWidthRange);
  // An outline of n segments strays r (1 - cos(pi / n)) inside the circle:
  // under half a pixel up to these radii.
  m_sphereLevels = {{8.0f, meshes::uvSphere(12, 6)}, {30.0f, meshes::uvSphere(20, 10)}, {80.0f, meshes::uvSphere(32, 16)}};
  return true;
}

// Picks the mesh for a body of the given radius in pixels and sets the scale that makes it match.
// A replacement is used only if it exists and has fewer indices than the body's own mesh.
const GpuMesh* WorldRenderer::levelOfDetail(const Candidate& candidate, float pixels, float& scale) {
  scale = 1.0f;
  if (candidate.compact && pixels < kBlobPixels) {
    const GpuMesh* blob = m_cache.mesh(m_sphereLevels.front().mesh);
    if (!blob || blob->indexCount >= candidate.mesh->indexCount) return candidate.mesh;
    // A mean radius of 0.8 gives a scale of 1.6, and 1.6 * 0.5 is 0.8 again. The scale is set
    // after the check above, so falling back to the body's own mesh leaves it at 1.
    scale = 2.0f * candidate.mesh->meanRadius;  // the level spheres have radius 0.5
    return blob;
  }
  if (!candidate.sphere) return candidate.mesh;
  for (const SphereLevel& level : m_sphereLevels) {
    // A radius of 25 pixels passes over the level for 8 and takes the one for 30; from 80 on, the
    // body keeps its own mesh.
    if (pixels >= level.maxPixels) continue;
    const GpuMesh* coarse = m_cache.mesh(level.mesh);
    return coarse && coarse->indexCount < candidate.mesh->indexCount ? coarse : candidate.mesh;
  }
  return candidate.mesh;
}

// Has to run before the frame's drawCamera() calls. The new frame number also makes drawGrid()
// upload a grid's points again.
void WorldRenderer::beginFrame(const Application& app, float pixelRatio) {
  ++m_frame;
  m_pixelRatio = pixelRatio;
  m_candidates.clear();
  for (const Renderer* renderer : app.renderWorld().renderers) {
    if (!renderer->isActiveAndEnabled() || renderer->gameObject().isDestroying()) continue;
    if (const auto* mesh = dynamic_cast<const MeshRenderer*>(renderer)) {
      addMesh(*mesh);
    } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(renderer)) {
      addSprite(*sprite);
    }
  }
  m_lights.clear();
  for (const Light* light : app.renderWorld().lights) {
    if (!light->isActiveAndEnabled() || light->gameObject().isDestroying()) continue;
    if (light->range <= 0.0f || light->intensity <= 0.0f) continue;
    // Colours are raised to 2.2 to make them linear, 0.5 becoming about 0.22, before the intensity
    // scales them. Negative channels are cut to 0 first, as pow is undefined for them.
    const Vec3 color = glm::pow(glm::max(Vec3(light->color), Vec3(0.0f)), Vec3(2.2f)) * light->intensity;
    m_lights.push_back({light->transform().position(), light->range, color, 0.0f});
  }
}

void WorldRenderer::addMesh(const MeshRenderer& renderer) {
  const GpuMesh* mesh = m_cache.mesh(renderer.mesh);
  if (!mesh) return;
  Candidate c;
  c.look = Look::Lit;
  c.color = kFallbackColor;
  TexturePtr texture;
  const Material* material = renderer.sharedMaterial().get();
  if (material && material->kind() != MaterialKind::ImageEffect) {
    switch (material->kind()) {
      case MaterialKind::Atmosphere: c.look = Look::Atmosphere; break;
      case MaterialKind::Unlit: c.look = Look::Unlit; break;
      // A compact mesh shows only its near side; any other is drawn from both sides in two passes,
      // see drawBatches().
      case MaterialKind::Transparent: c.look = mesh->compact ? Look::Transparent : Look::Veil; break;
      case MaterialKind::Sprite:
      case MaterialKind::GridLine: c.look = Look::Sprite; break;
      case MaterialKind::Particle: c.look = Look::Additive; break;
      default: c.look = Look::Lit; break;
    }
    c.color = material->color(Material::kColor);
    texture = material->texture(Material::kMainTex);
  }
  if (!place(renderer.transform().localToWorldMatrix(), renderer.mesh->boundingRadius, c)) return;
  const GpuTexture& gpuTexture = m_cache.texture(texture);
  c.texture = gpuTexture.id;
  const Vec3 base = Vec3(gpuTexture.average) * Vec3(c.color);
  if (c.look == Look::Atmosphere) {
    // The rim's colour and sharpness: the material's, or a light tint of the surface.
    const Vec3 rim = material->hasColor("_RimColor") ? Vec3(material->color("_RimColor")) : glm::mix(base, Vec3(1.0f), 0.3f);
    // For this look, glow's alpha carries the rim's power, at least 0.5; for unlit ones below it
    // carries the glow's strength.
    c.glow = Color(rim, std::max(material->getFloat("_RimPower", 3.0f), 0.5f));
  }
  if (c.look == Look::Unlit) {
    // The glow follows how bright the body looks: none for a dark one.
    const float brightest = std::max({base.r, base.g, base.b});
    // Up to a luminance of 0.12 the strength is 0, from 0.45 on it is 1, and halfway, at 0.285, it
    // is 0.5.
    const float strength = glm::smoothstep(0.12f, 0.45f, luminance(base));
    if (strength > 0.0f && brightest > 0.0f) c.glow = Color(base / brightest, strength);
    // A bright plasma surface is drawn from noise in its mean colour; a dark
    // body sharing the material (a black hole) keeps its texture.
    c.lens = material->getFloat(kLensSlot);
    if (c.glow.a > 0.0f && material->getFloat(kPlasmaSlot) > 0.0f) {
      c.look = Look::Star;
      c.color = Color(base, c.color.a);
    }
  }
  c.mesh = mesh;
  c.minimumPixels = renderer.minimumPixels;
  // Spheres are recognised by the mesh's name alone, so a mesh with this name has to be a sphere
  // of radius 0.5 like the coarse levels that may replace it, which are drawn without rescaling.
  c.sphere = renderer.mesh->name == "uvSphere";
  // Depends on the final look, so it has to stay below the switch to Look::Star.
  c.compact = !c.sphere && mesh->compact && isOpaque(c.look);
  c.layerBit = layers::bit(renderer.gameObject().layer());
  c.sortingOrder = renderer.sortingOrder;
  m_candidates.push_back(c);
}

void WorldRenderer::addSprite(const SpriteRenderer& renderer) {
  Candidate c;
  const Material* material = renderer.sharedMaterial().get();
  c.look = material && material->kind() == MaterialKind::Particle ? Look::Additive : Look::Sprite;
  c.color = renderer.color * (material ? material->color(Material::kColor) : Color(1.0f));
  // Scales the unit square to the sprite's size, then shifts it so the pivot lands on the object's
  // origin. A size of (2, 1) with a pivot of (0.5, 0.5) spans -1 to 1 across and -0.5 to 0.5 up.
  const Mat4 quad = glm::scale(glm::translate(Mat4(1.0f), Vec3(-renderer.pivot * renderer.size, 0.0f)),
                               Vec3(renderer.size, 1.0f));
  // The bounding sphere is centred on the quad's first corner, not its middle, which is why its
  // radius reaches the opposite corner.
  if (!place(renderer.transform().localToWorldMatrix() * quad, m_spriteQuad->boundingRadius, c)) return;
  TexturePtr texture = renderer.sprite;
  if (!texture && material) texture = material->texture(Material::kMainTex);
  c.texture = m_cache.texture(texture).id;
  c.mesh = m_cache.mesh(m_spriteQuad);
  c.layerBit = layers::bit(renderer.gameObject().layer());
  c.sortingOrder = renderer.sortingOrder;
  m_candidates.push_back(c);
}

void WorldRenderer::chooseLights(const Camera& camera) {
  const Vec3 focus = viewFocus(camera);
  for (LightSource& light : m_lights) {
    // Brightness fades with distance from the focus: a light with range 100 counts in full there
    // and half at 100 units away.
    light.score = luminance(light.color) * light.range / (light.range + glm::distance(light.position, focus));
  }
  m_lightCount = static_cast<int>(std::min<size_t>(m_lights.size(), kMaxLights));
  // Only the chosen front part needs sorting. Reordering m_lights does no harm, as every camera
  // scores them afresh.
  std::partial_sort(m_lights.begin(), m_lights.begin() + m_lightCount, m_lights.end(),
                    [](const LightSource& a, const LightSource& b) { return a.score > b.score; });
  for (int i = 0; i < m_lightCount; ++i) {
    // The range travels in the position's fourth component. Slots past m_lightCount keep old
    // values, which is why setLights() sends the count along.
    m_lightPosition[i] = Vec4(m_lights[static_cast<size_t>(i)].position, m_lights[static_cast<size_t>(i)].range);
    m_lightColor[i] = m_lights[static_cast<size_t>(i)].color;
  }
}

void WorldRenderer::collect(const Camera& camera, const Mat4& viewProjection, float screenHeight) {
  const Frustum frustum(viewProjection);
  const uint32_t mask = camera.cullingMask;
  const Vec3 eye = camera.transform().position();
  const Vec3 forward = camera.transform().forward();
  // Pixels per world unit: fixed for orthographic cameras, over the distance for perspective ones.
  const float viewportHeight = camera.pixelRect().height;
  // A perspective view 720 pixels high with a 90 degree field gives 720 / (2 * 1) = 360, so a
  // radius of 1 at depth 10 covers 36 pixels.
  const float pixelScale = camera.orthographic
                               ? viewportHeight / (2.0f * std::max(camera.orthographicSize, 1e-6f))
                               : viewportHeight / (2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
  // Least sizes are given for a 720-pixel-high screen; thumbnails keep the screen's.
  const float leastScale = std::max(screenHeight, 1.0f) / 720.0f;
  m_opaqueItems.clear();
  m_blendedItems.clear();
  m_halos.clear();
  m_lens.clear();
  for (uint32_t i = 0; i < m_candidates.size(); ++i) {
    const Candidate& c = m_candidates[i];
    if (!(mask & c.layerBit)) continue;
    Item item;
    item.candidate = i;
    item.depth = glm::dot(c.center - eye, forward);
    const float distance = camera.orthographic ? 1.0f : item.depth;
    float pixels = distance > 0.0f && c.radius > 0.0f ? c.radius * pixelScale / distance : 0.0f;
    // minimumPixels is a diameter, hence the half. A least size of 4 on a 1440-pixel-high screen
    // asks for a radius of 0.5 * 4 * 2 = 4 pixels, so a body with a radius of 1 pixel grows
    // fourfold.
    const float grown = pixels > 0.0f ? std::max(1.0f, 0.5f * c.minimumPixels * leastScale / pixels) : 1.0f;
    pixels *= grown;
    const float radius = c.radius * grown;
    // The glow is tested with its own, larger radius and before the body's test, as it can reach
    // into view from a body outside it.
    if ((c.look == Look::Unlit || c.look == Look::Star) && c.glow.a > 0.0f && radius > 0.0f &&
        frustum.sees(c.center, radius * kHaloScale)) {
      m_halos.push_back({Vec4(c.center, radius * kHaloScale), c.glow});
    }
    if (c.lens > 0.0f && radius > 0.0f && frustum.sees(c.center, radius * c.lens)) {
      const Vec3 toEye = camera.orthographic ? -forward : glm::normalize(eye - c.center);
      m_lens.add(c.center, c.center + toEye * radius, pixels, c.lens);
    }
    if (!frustum.sees(c.center, radius)) continue;
    // With the centre level with or behind the eye, pixels is 0 and would pick the coarsest mesh
    // for something that may be very near, so the body's own mesh stays.
    item.mesh = distance > 0.0f ? levelOfDetail(c, pixels, item.meshScale) : c.mesh;
    item.meshScale *= grown;
    // Look in the top 8 bits, then 28 bits each for the mesh and the texture. Sorting by key thus
    // keeps equal looks together and puts items that can share a draw side by side.
    item.key = (static_cast<uint64_t>(c.look) << 56) | (static_cast<uint64_t>(item.mesh->vao & 0xFFFFFFFu) << 28) |
               (c.texture & 0xFFFFFFFu);
    if (isOpaque(c.look)) {
      m_opaqueItems.push_back(item);
    } else {
      item.sortingOrder = c.sortingOrder;
      m_blendedItems.push_back(item);
    }
  }
  std::sort(m_opaqueItems.begin(), m_opaqueItems.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  // Blending needs far before near, within each sorting order. Only exact ties fall back to the
  // key, so that they can still share a draw.
  std::sort(m_blendedItems.begin(), m_blendedItems.end(), [](const Item& a, const Item& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.key < b.key;
  });
}

// Appends to m_instances without clearing it, so opaque and blended batches index one shared
// array; drawCamera() empties it once before both calls.
void WorldRenderer::appendBatches(const std::vector<Item>& items, std::vector<Batch>& batches) {
  batches.clear();
  uint64_t key = 0;
  for (const Item& item : items) {
    const Candidate& c = m_candidates[item.candidate];
    // Only neighbours with equal keys merge. Blended items A, B, A give three batches, which keeps
    // their order.
    if (batches.empty() || item.key != key) {
      batches.push_back({c.look, item.mesh, c.texture, static_cast<uint32_t>(m_instances.size()), 0});
      key = item.key;
    }
    const float k = item.meshScale;
    Mat4 model = c.model;
    // The fourth column is the position and must not be scaled. The normal matrix is an inverse,
    // so its columns are divided by the same factor.
    for (int column = 0; column < 3; ++column) model[column] *= k;
    m_instances.push_back({model, Vec4(c.normalMatrix[0] / k, 0.0f), Vec4(c.normalMatrix[1] / k, 0.0f),
                           Vec4(c.normalMatrix[2] / k, 0.0f), c.color, c.glow});
    ++batches.back().count;
  }
}

void WorldRenderer::collectParticles(const Application& app, uint32_t mask) {
  m_particles.clear();
  m_particleDraws.clear();
  // Ring sprites (shock fronts, additive) after everything else: added light
  // is the same in any order, and the rings of many mergers then share one
  // draw instead of splitting their effects' other draws apart.
  for (const ParticleSprite sprite : {ParticleSprite::Texture, ParticleSprite::Ring}) {
    for (const ParticleSystem* system : app.renderWorld().particleSystems) {
      if (system->settings.sprite != sprite) continue;
      if (!system->isActiveAndEnabled() || system->gameObject().isDestroying()) continue;
      if (!(mask & layers::bit(system->gameObject().layer()))) continue;
      const auto live = system->particles();
      if (live.empty()) continue;
      const Material* material = system->material.get();
      ParticleDraw draw;
      draw.first = static_cast<uint32_t>(m_particles.size());
      draw.count = static_cast<uint32_t>(live.size());
      const TexturePtr texture = material ? material->texture(Material::kMainTex) : nullptr;
      draw.texture = texture ? m_cache.texture(texture).id : m_glowTexture;
      draw.tint = material ? material->color(Material::kColor) : Color(1.0f);
      // Rings always add their light; other systems do unless their material is of kind Sprite or
      // Transparent.
      draw.additive = sprite == ParticleSprite::Ring || !material ||
                      (material->kind() != MaterialKind::Sprite && material->kind() != MaterialKind::Transparent);
      draw.facing = system->settings.facing;
      draw.sprite = sprite;
      for (const Particle& particle : live) {
        m_particles.push_back({Vec4(particle.position, particle.size), packColor(particle.color), particle.rotation});
      }
      // A system drawn just like the one before it (the many bursts of one
      // effect) joins its draw call: one instanced draw keeps their order, so
      // the picture is the same.
      if (!m_particleDraws.empty()) {
        ParticleDraw& previous = m_particleDraws.back();
        // The particles are already in the list when this is checked, so joining only raises the
        // count: 30 from index 0 and 20 from index 30 become one draw of 50. The tint is compared
        // because it is a uniform, one value for a whole draw.
        if (previous.texture == draw.texture && previous.additive == draw.additive && previous.tint == draw.tint &&
            previous.facing == draw.facing && previous.sprite == draw.sprite &&
            previous.first + previous.count == draw.first) {
          previous.count += draw.count;
          continue;
        }
      }
      m_particleDraws.push_back(draw);
    }
  }
}

// Lays mesh instances, glows and particles one after another in one buffer, with the mesh
// instances at 0. drawHalos() and drawParticles() add the offsets saved here to their attribute
// pointers.
void WorldRenderer::upload() {
  const size_t meshBytes = m_instances.size() * sizeof(MeshInstance);
  m_haloOffset = align16(meshBytes);
  const size_t haloBytes = m_halos.size() * sizeof(HaloInstance);
  m_particleOffset = align16(m_haloOffset + haloBytes);
  const size_t particleBytes = m_particles.size() * sizeof(ParticleInstance);
  const size_t total = m_particleOffset + particleBytes;
  if (total == 0) return;
  m_instanceBuffer.begin(total);
  m_instanceBuffer.write(0, m_instances.data(), meshBytes);
  m_instanceBuffer.write(m_haloOffset, m_halos.data(), haloBytes);
  m_instanceBuffer.write(m_particleOffset, m_particles.data(), particleBytes);
}

void WorldRenderer::drawCamera(const Application& app, const Camera& camera) {
  const Mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  chooseLights(camera);
  collect(camera, viewProjection, static_cast<float>(app.screenHeight()));
  m_instances.clear();
  appendBatches(m_opaqueItems, m_opaqueBatches);
  appendBatches(m_blendedItems, m_blendedBatches);
  collectParticles(app, camera.cullingMask);
  upload();
  // Uniforms belong to their program and stay set, so once per camera is enough and drawBatches()
  // only switches programs.
  for (const MeshProgram* program : {&m_lit, &m_translucent, &m_atmosphere, &m_unlit}) {
    setLights(*program, camera, viewProjection);
  }
  m_star.program.use();
  glUniformMatrix4fv(m_star.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  const Vec4 view = viewUniform(camera);
  glUniform4fv(m_star.view, 1, &view.x);
  // Wrapped to an hour so the shader's float keeps its precision.
  glUniform1f(m_star.time, static_cast<float>(std::fmod(app.time().realtimeSinceStartup(), 3600.0)));

  // The runtime's cameras mirror GL's eye space, so outward faces turn clockwise (see Mesh.hpp).
  glFrontFace(GL_CW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  drawBatches(m_opaqueBatches);
  // The sky comes after the opaque bodies and before the blended layers, which need it behind them
  // to blend with.
  if (const Skybox* sky = SkyPass::skyOf(app.renderWorld(), camera)) m_sky.draw(camera, *sky);

  // Blended layers are still tested against the opaque depth but leave none of their own, so that
  // they do not hide one another.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  for (const WarpGrid* grid : app.renderWorld().warpGrids) {
    if (!grid->isActiveAndEnabled() || grid->gameObject().isDestroying()) continue;
    if (camera.cullingMask & layers::bit(grid->gameObject().layer())) drawGrid(*grid, viewProjection);
  }
  drawHalos(camera, viewProjection);
  m_lens.draw(viewProjection);
  drawBatches(m_blendedBatches);
  drawParticles(camera, viewProjection);

  // A depth clear obeys the depth mask, so leaving it off would keep the next clear from working.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void WorldRenderer::setLights(const MeshProgram& program, const Camera& camera, const Mat4& viewProjection) const {
  program.program.use();
  glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform1i(program.mainTex, 0);
  glUniform1i(program.lightCount, m_lightCount);
  if (m_lightCount > 0) {
    glUniform4fv(program.lightPosition, m_lightCount, &m_lightPosition[0].x);
    glUniform3fv(program.lightColor, m_lightCount, &m_lightColor[0].x);
  }
  glUniform3fv(program.ambient, 1, &kAmbient.x);
  glUniform3fv(program.fill, 1, &kFill.x);
  const Vec4 view = viewUniform(camera);
  glUniform4fv(program.view, 1, &view.x);
}

// Several looks share a program: Transparent uses the lit one, Sprite and Additive the unlit one.
// drawBatches() tells them apart by blending and culling.
const WorldRenderer::MeshProgram& WorldRenderer::programFor(Look look) const {
  switch (look) {
    case Look::Atmosphere: return m_atmosphere;
    case Look::Veil: return m_translucent;
    case Look::Star: return m_star;
    case Look::Unlit:
    case Look::Sprite:
    case Look::Additive: return m_unlit;
    default: return m_lit;
  }
}

// Points attributes 3 to 11 at a batch's first instance, as glDrawElementsInstanced has no
// parameter for it. The pointers go into the bound vertex array, so the mesh's must be bound
// before; enabling these locations and setting their divisors is not done here and has to be part
// of that array already.
void WorldRenderer::pointMeshInstances(size_t firstInstance) const {
  m_instanceBuffer.bind();
  constexpr GLsizei stride = sizeof(MeshInstance);
  const size_t base = firstInstance * sizeof(MeshInstance);
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(base + offsetof(MeshInstance, model) + column * sizeof(Vec4)));
  }
  glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(MeshInstance, normal0)));
  glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(MeshInstance, normal1)));
  glVertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(MeshInstance, normal2)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(MeshInstance, color)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(MeshInstance, glow)));
}

void WorldRenderer::drawBatches(const std::vector<Batch>& batches) {
  const MeshProgram* bound = nullptr;
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& batch : batches) {
    const MeshProgram& program = programFor(batch.look);
    if (&program != bound) {
      program.program.use();
      bound = &program;
    }
    glBindVertexArray(batch.mesh->vao);
    pointMeshInstances(batch.first);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    const auto draw = [&] {
      m_draws.count();
      glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(batch.count));
    };
    switch (batch.look) {
      case Look::Transparent:
        // A shell around its planet: only its near side shows.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        draw();
        glDisable(GL_CULL_FACE);
        break;
      case Look::Veil:
        // Two-sided, the far side first: a ring reads from above and below.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_CULL_FACE);
        // Culling the front faces first leaves the far side; culling the back faces then lays the
        // near side over it.
        glCullFace(GL_FRONT);
        draw();
        glCullFace(GL_BACK);
        draw();
        glDisable(GL_CULL_FACE);
        break;
      case Look::Sprite:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        draw();
        break;
      case Look::Additive:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        draw();
        break;
      default: draw(); break;
    }
  }
}

void WorldRenderer::buildGridTiles(int columns, int rows) {
  // Each point joins its right and upper neighbours; the joins are stored
  // tile by tile, row-major, so visible neighbouring tiles share a draw.
  m_gridIndices.clear();
  m_gridTiles.clear();
  for (int tileRow = 0; tileRow < rows; tileRow += kGridTile) {
    for (int tileColumn = 0; tileColumn < columns; tileColumn += kGridTile) {
      GridTile tile;
      tile.firstColumn = tileColumn;
      tile.firstRow = tileRow;
      tile.firstIndex = static_cast<uint32_t>(m_gridIndices.size());
      for (int r = tileRow; r < std::min(tileRow + kGridTile, rows); ++r) {
        for (int c = tileColumn; c < std::min(tileColumn + kGridTile, columns); ++c) {
          const auto i = static_cast<uint32_t>(r * columns + c);
          // Points in the last column or row have no neighbour on that side. Three columns and two
          // rows give 4 joins across and 3 up, 14 indices.
          if (c + 1 < columns) m_gridIndices.insert(m_gridIndices.end(), {i, i + 1});
          if (r + 1 < rows) m_gridIndices.insert(m_gridIndices.end(), {i, i + static_cast<uint32_t>(columns)});
        }
      }
      tile.indexCount = static_cast<uint32_t>(m_gridIndices.size()) - tile.firstIndex;
      m_gridTiles.push_back(tile);
    }
  }
  // This binding goes into the bound vertex array, so drawGrid() binds m_gridVao before it calls
  // this method.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_gridIndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_gridIndices.size() * sizeof(uint32_t)),
               m_gridIndices.data(), GL_STATIC_DRAW);
  m_gridColumns = columns;
  m_gridRows = rows;
}

void WorldRenderer::uploadGrid(const WarpGrid& grid) {
  const int columns = grid.columns();
  const int rows = grid.rows();
  const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  const auto positions = grid.positions();
  const auto colors = grid.colors();
  m_gridVertices.resize(count);
  for (size_t i = 0; i < count; ++i) m_gridVertices[i] = {positions[i], packColor(colors[i])};
  m_gridBuffer.begin(count * sizeof(GridVertex));
  m_gridBuffer.write(0, m_gridVertices.data(), count * sizeof(GridVertex));
  // Each tile's bounds, over its points and the neighbours its lines reach.
  for (GridTile& tile : m_gridTiles) {
    Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    // The upper limits are included, as a tile's last points join the first ones of the next tile.
    for (int r = tile.firstRow; r <= std::min(tile.firstRow + kGridTile, rows - 1); ++r) {
      for (int c = tile.firstColumn; c <= std::min(tile.firstColumn + kGridTile, columns - 1); ++c) {
        const Vec3& p = positions[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)];
        low = glm::min(low, p);
        high = glm::max(high, p);
      }
    }
    tile.center = (low + high) * 0.5f;
    // Half the box's diagonal: sides of 6, 0 and 8 give 10 / 2 = 5.
    tile.radius = glm::length(high - low) * 0.5f;
  }
  m_uploadedGrid = &grid;
  m_gridUploadFrame = m_frame;
}

void WorldRenderer::drawGrid(const WarpGrid& grid, const Mat4& viewProjection) {
  const int columns = grid.columns();
  const int rows = grid.rows();
  const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  // uploadGrid() reads as many positions and colours as there are points, so shorter arrays are
  // turned away here.
  if (columns < 2 || rows < 2 || grid.positions().size() < count || grid.colors().size() < count) return;
  glBindVertexArray(m_gridVao);
  // The tiles must exist before the upload, which writes the bounds into them.
  if (columns != m_gridColumns || rows != m_gridRows) buildGridTiles(columns, rows);
  // Points go up once a frame, however many cameras see the grid.
  if (&grid != m_uploadedGrid || m_gridUploadFrame != m_frame) uploadGrid(grid);
  m_gridBuffer.bind();
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GridVertex), byteOffset(offsetof(GridVertex, position)));
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GridVertex), byteOffset(offsetof(GridVertex, color)));
  m_gridProgram.program.use();
  glUniformMatrix4fv(m_gridProgram.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform4fv(m_gridProgram.tint, 1, &grid.settings.lineColor.x);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glLineWidth(std::clamp(grid.settings.lineWidth * m_pixelRatio, m_lineWidthRange[0], m_lineWidthRange[1]));
  // Only the tiles in view, neighbours in index order merged into one draw.
  const Frustum frustum(viewProjection);
  uint32_t first = 0, length = 0;
  const auto flush = [&] {
    if (length == 0) return;
    m_draws.count();
    glDrawElements(GL_LINES, static_cast<GLsizei>(length), GL_UNSIGNED_INT, byteOffset(first * sizeof(uint32_t)));
    length = 0;
  };
  for (const GridTile& tile : m_gridTiles) {
    // Tiles lie back to back in the index buffer, so visible neighbours only lengthen the run and
    // a hidden one ends it. Visible, visible, hidden, visible gives two draws.
    if (!frustum.sees(tile.center, tile.radius)) {
      flush();
      continue;
    }
    if (length == 0) first = tile.firstIndex;
    length += tile.indexCount;
  }
  flush();
  glLineWidth(1.0f);
}

void WorldRenderer::drawHalos(const Camera& camera, const Mat4& viewProjection) {
  if (m_halos.empty()) return;
  m_halo.program.use();
  const Vec3 right = camera.transform().right();
  const Vec3 up = camera.transform().up();
  glUniformMatrix4fv(m_halo.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform3fv(m_halo.right, 1, &right.x);
  glUniform3fv(m_halo.up, 1, &up.x);
  glBindVertexArray(m_haloVao);
  m_instanceBuffer.bind();
  constexpr GLsizei stride = sizeof(HaloInstance);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(m_haloOffset + offsetof(HaloInstance, centerRadius)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(m_haloOffset + offsetof(HaloInstance, color)));
  // Plain adding does not depend on order, so the glows need no sorting.
  glBlendFunc(GL_ONE, GL_ONE);
  m_draws.count();
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(m_halos.size()));
}

void WorldRenderer::drawParticles(const Camera& camera, const Mat4& viewProjection) {
  if (m_particleDraws.empty()) return;
  const Vec3 cameraRight = camera.transform().right();
  const Vec3 cameraUp = camera.transform().up();
  glActiveTexture(GL_TEXTURE0);
  m_instanceBuffer.bind();
  constexpr GLsizei stride = sizeof(ParticleInstance);
  const BillboardProgram* bound = nullptr;
  for (const ParticleDraw& draw : m_particleDraws) {
    const bool ring = draw.sprite == ParticleSprite::Ring;
    const BillboardProgram& program = ring ? m_ringParticle : m_particle;
    // Ring systems come last in the list, so the program and vertex array change at most once
    // after the first draw. The axes and tint can differ between draws and are sent for each.
    if (&program != bound) {
      program.program.use();
      glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
      glUniform1i(program.mainTex, 0);
      glBindVertexArray(ring ? m_ringVao : m_particleVao);
      bound = &program;
    }
    // Flat quads lie in the world's xz plane: +x right, +z up, seen from above.
    const bool flat = draw.facing == ParticleFacing::OrbitalPlane;
    const Vec3 right = flat ? Vec3(1.0f, 0.0f, 0.0f) : cameraRight;
    const Vec3 up = flat ? Vec3(0.0f, 0.0f, 1.0f) : cameraUp;
    glUniform3fv(program.right, 1, &right.x);
    glUniform3fv(program.up, 1, &up.x);
    const size_t base = m_particleOffset + draw.first * sizeof(ParticleInstance);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(ParticleInstance, positionSize)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, byteOffset(base + offsetof(ParticleInstance, color)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(ParticleInstance, rotation)));
    glUniform4fv(program.tint, 1, &draw.tint.x);
    glBindTexture(GL_TEXTURE_2D, draw.texture);
    glBlendFunc(GL_SRC_ALPHA, draw.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    m_draws.count();
    // A ring draw walks the annulus strip, 2 * 33 = 66 vertices; any other uses the four quad
    // corners.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, ring ? 2 * (kAnnulusSegments + 1) : 4, static_cast<GLsizei>(draw.count));
  }
}

}  // namespace platform::gl
