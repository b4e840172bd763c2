// What a camera sees of the world: mesh and sprite renderers, the glow of
// luminous bodies, warp grids and particle systems.
//
// Per camera, in this order (depth tested against what came before):
//   opaque meshes    Lit, Atmosphere and Unlit materials (and renderers with
//                    no material, drawn in a magenta fallback), instanced: one
//                    draw per mesh + look + texture, whatever their colours;
//   sky              the camera's Skybox where nothing opaque is (SkyPass);
//   warp grids       coloured lines between neighbouring points, in tiles of
//                    kGridTile x kGridTile points culled against the frustum
//                    (a grid is usually much larger than the view);
//   glows            a camera-facing additive quad around every Unlit body,
//                    a corona near its edge and a soft skirt beyond,
//                    as strong as its texture times colour is bright, so a
//                    dark body (a black hole) gets none; one draw in all;
//   lenses           around every Unlit body whose material sets "_Lens" (the
//                    reach in body radii: a black hole), what was drawn so far
//                    bent as by a point lens, with its shadow and photon ring
//                    (see LensPass); drawn before the blended looks, so a
//                    hole's own accretion ring lies over its lens unbent;
//   blended          Transparent (lit; a compact shell shows its near side,
//                    a thin surface such as a ring both sides, far side first,
//                    with light wrapping past the terminator so that a ring
//                    edge-on to its star still shows), Sprite
//                    and Particle materials and sprite renderers, by sorting
//                    order then back to front; neighbours that share mesh,
//                    look and texture share a draw;
//   particles        each system's live particles, one draw per system (or per
//                    run of systems drawn alike); quads face the camera or lie
//                    in the orbital plane, and ring sprites (shock fronts) are
//                    drawn on an annulus so their empty middle costs nothing.
// Least size: a mesh renderer with minimumPixels set is grown, about its
// origin, to at least that diameter on screen (before choosing its level of
// detail), and so is a star's glow with it.
// Level of detail: spheres made by meshes::uvSphere (named "uvSphere") are
// drawn with fewer segments while small on screen, keeping the outline within
// about half a pixel of the true circle, and any other compact solid (a rock)
// under kBlobPixels in radius is drawn as the coarsest sphere of its mean
// radius, with its own texture: a few pixels cannot show the difference, and
// vertex work is what a software renderer spends most on.
// Lights: the (at most eight) point lights that matter most to the camera's
// view, by intensity and nearness, lighting every lit surface it draws.
// A renderer is drawn when it is enabled on an active object that is not
// being destroyed, its object's layer is in the camera's culling mask, and
// its bounds meet the camera's frustum.
//
// Steady frames allocate nothing: every list keeps its capacity, and each
// camera's instance data goes to the GPU in one streamed upload.
#pragma once

#include "platform/math/Math.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/gl/GlUtil.hpp"
#include "platform/gl/GpuCache.hpp"
#include "platform/gl/LensPass.hpp"
#include "platform/gl/SkyPass.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Application;
class Camera;
class MeshRenderer;
class SpriteRenderer;
class WarpGrid;
}  // namespace platform

namespace platform::gl {

class WorldRenderer {
 public:
  // The per-instance attributes of the mesh programs, which every mesh's
  // vertex array enables (see GpuCache).
  static constexpr GLuint kInstanceLocations[] = {3, 4, 5, 6, 7, 8, 9, 10, 11};
  static constexpr float kBlobPixels = 4.0f;
  static constexpr int kGridTile = 16;  // grid points along a side of a culling tile

  WorldRenderer(GpuCache& cache, DrawCounter& draws);
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // Hands the programs' sources to the driver (see Program).
  void compile();
  // Waits for the programs and makes the fixed buffers; false with the reason.
  bool init(std::string& error);
  // Once per frame, before the cameras: the drawable renderers and lights.
  // `pixelRatio` is drawable pixels per window unit (line widths follow it).
  void beginFrame(const Application& app, float pixelRatio);
  // Draws into the bound framebuffer; the camera's viewport is set and cleared.
  void drawCamera(const Application& app, const Camera& camera);

 private:
  // Veil: a Transparent material on a thin surface (a ring), lit with wrap.
  // Star: a bright Unlit material with "_Plasma" set, drawn from noise.
  enum class Look : uint8_t { Lit, Atmosphere, Unlit, Star, Transparent, Veil, Sprite, Additive };
  static bool isOpaque(Look look) { return look <= Look::Star; }

  // A renderer that may be drawn this frame, placed and coloured.
  struct Candidate {
    Mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    Vec3 center{0.0f};
    float radius = -1.0f;  // bounding sphere; negative: never culled
    float minimumPixels = 0.0f;  // least diameter on screen (see MeshRenderer)
    float lens = 0.0f;           // reach of its lens in body radii; 0: none
    Color color{1.0f};
    Color glow{0.0f};  // atmosphere rim, or a body's halo (alpha = strength)
    const GpuMesh* mesh = nullptr;
    GLuint texture = 0;
    uint32_t layerBit = 0;
    int sortingOrder = 0;
    Look look = Look::Lit;
    bool sphere = false;  // a runtime uvSphere: coarser levels may stand in
    bool compact = false;  // another compact solid: a blob may stand in when tiny
  };

  // A candidate in one camera's lists.
  struct Item {
    uint64_t key = 0;  // look, mesh and texture: equal keys share a draw
    float depth = 0.0f;
    int sortingOrder = 0;
    uint32_t candidate = 0;
    const GpuMesh* mesh = nullptr;  // the candidate's mesh or a coarser stand-in
    float meshScale = 1.0f;          // of the stand-in, to match the mesh's size
  };

  // A coarser sphere, used below a radius on screen.
  struct SphereLevel {
    float maxPixels = 0.0f;
    MeshPtr mesh;
  };

  struct Batch {
    Look look = Look::Lit;
    const GpuMesh* mesh = nullptr;
    GLuint texture = 0;
    uint32_t first = 0;  // instance index
    uint32_t count = 0;
  };

  struct MeshInstance {
    Mat4 model;
    Vec4 normal0, normal1, normal2;  // columns of the normal matrix (w unused)
    Color color;
    Color glow;
  };

  struct HaloInstance {
    Vec4 centerRadius;
    Color color;
  };

  struct ParticleInstance {
    Vec4 positionSize;
    uint32_t color = 0;  // RGBA8
    float rotation = 0;
  };

  struct ParticleDraw {
    uint32_t first = 0;
    uint32_t count = 0;
    GLuint texture = 0;
    Color tint{1.0f};
    bool additive = true;
    ParticleFacing facing = ParticleFacing::Camera;
    ParticleSprite sprite = ParticleSprite::Texture;
  };

  struct GridVertex {
    Vec3 position;
    uint32_t color = 0;  // RGBA8
  };

  // A square block of grid points and the lines that start at them, culled as one.
  struct GridTile {
    int firstColumn = 0, firstRow = 0;
    uint32_t firstIndex = 0, indexCount = 0;
    Vec3 center{0.0f};  // bounding sphere of its points at the last upload
    float radius = 0.0f;
  };

  struct MeshProgram {
    Program program;
    GLint viewProjection = -1, mainTex = -1, lightCount = -1, lightPosition = -1, lightColor = -1, ambient = -1,
          fill = -1, view = -1, time = -1;
  };

  struct BillboardProgram {
    Program program;
    GLint viewProjection = -1, right = -1, up = -1, mainTex = -1, tint = -1;
  };

  struct GridProgram {
    Program program;
    GLint viewProjection = -1, tint = -1;
  };

  // Places a candidate by its world matrix; false for a collapsed one (a zero scale).
  static bool place(const Mat4& model, float boundingRadius, Candidate& candidate);
  void addMesh(const MeshRenderer& renderer);
  void addSprite(const SpriteRenderer& renderer);
  void chooseLights(const Camera& camera);
  void collect(const Camera& camera, const Mat4& viewProjection, float screenHeight);
  void collectParticles(const Application& app, uint32_t mask);
  void appendBatches(const std::vector<Item>& items, std::vector<Batch>& batches);
  void upload();
  void setLights(const MeshProgram& program, const Camera& camera, const Mat4& viewProjection) const;
  void drawBatches(const std::vector<Batch>& batches);
  void buildGridTiles(int columns, int rows);
  void uploadGrid(const WarpGrid& grid);
  void drawGrid(const WarpGrid& grid, const Mat4& viewProjection);
  void drawHalos(const Camera& camera, const Mat4& viewProjection);
  void drawParticles(const Camera& camera, const Mat4& viewProjection);
  void pointMeshInstances(size_t firstInstance) const;
  const MeshProgram& programFor(Look look) const;
  // The mesh to draw a candidate with (and its scale), given its radius on screen in pixels.
  const GpuMesh* levelOfDetail(const Candidate& candidate, float pixels, float& scale);

  GpuCache& m_cache;
  DrawCounter& m_draws;
  MeshProgram m_lit, m_translucent, m_atmosphere, m_unlit, m_star;
  BillboardProgram m_halo, m_particle, m_ringParticle;
  GridProgram m_gridProgram;
  LensPass m_lens;
  SkyPass m_sky;
  MeshPtr m_spriteQuad;
  std::vector<SphereLevel> m_sphereLevels;
  GLuint m_cornerBuffer = 0, m_annulusBuffer = 0;
  GLuint m_haloVao = 0, m_particleVao = 0, m_ringVao = 0;
  GLuint m_gridVao = 0, m_gridIndexBuffer = 0;
  GLuint m_glowTexture = 0;  // particles without a texture
  StreamBuffer m_instanceBuffer;
  StreamBuffer m_gridBuffer;
  int m_gridColumns = 0, m_gridRows = 0;
  const WarpGrid* m_uploadedGrid = nullptr;  // whose points the grid buffer holds
  uint64_t m_gridUploadFrame = 0;
  uint64_t m_frame = 0;
  float m_lineWidthRange[2] = {1.0f, 1.0f};
  float m_pixelRatio = 1.0f;
  size_t m_haloOffset = 0, m_particleOffset = 0;  // bytes into the instance buffer

  // Per frame.
  std::vector<Candidate> m_candidates;
  struct LightSource {
    Vec3 position;
    float range;
    Vec3 color;  // linear, times the intensity
    float score;
  };
  std::vector<LightSource> m_lights;

  // Per camera.
  int m_lightCount = 0;
  Vec4 m_lightPosition[8];
  Vec3 m_lightColor[8];
  std::vector<Item> m_opaqueItems, m_blendedItems;
  std::vector<Batch> m_opaqueBatches, m_blendedBatches;
  std::vector<MeshInstance> m_instances;
  std::vector<HaloInstance> m_halos;
  std::vector<ParticleInstance> m_particles;
  std::vector<ParticleDraw> m_particleDraws;
  std::vector<GridVertex> m_gridVertices;
  std::vector<uint32_t> m_gridIndices;
  std::vector<GridTile> m_gridTiles;
};

}  // namespace platform::gl
