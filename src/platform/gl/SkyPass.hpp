// A camera's Skybox: one full-screen triangle at the far plane, drawn after
// the opaque meshes so that the depth test leaves it only the pixels nothing
// covered (each shaded once), and before whatever blends (grids, glows,
// particles), which lands on it.
//
// Each pixel looks up the sky in its view ray's direction in the world, so
// the sky turns with the camera and never moves with it. With a panorama the
// ray reads an equirectangular map; without one a star field is drawn from
// the ray itself: on each face of a cube around the viewer, a grid of cells
// of which some hold one star at a spot of their own, drawn about a pixel
// wide at any screen size, plus a faint band of a galaxy across the sky.
#pragma once

#include "platform/gl/GlUtil.hpp"
#include "platform/gl/GpuCache.hpp"
#include "platform/math/Math.hpp"

#include <string>

namespace platform {
class Camera;
class Skybox;
struct RenderWorld;
}  // namespace platform

namespace platform::gl {

class SkyPass {
 public:
  SkyPass(GpuCache& cache, DrawCounter& draws);
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  // Hands the programs' sources to the driver (see Program).
  void compile();
  // Waits for the programs; false with the reason.
  bool init(std::string& error);
  // The enabled Skybox on the camera's own object, or nullptr.
  static const Skybox* skyOf(const RenderWorld& world, const Camera& camera);
  // Draws `sky` into the bound framebuffer, whose viewport is the camera's;
  // leaves depth writes and blending off.
  void draw(const Camera& camera, const Skybox& sky);

 private:
  struct SkyProgram {
    Program program;
    GLint rayCenter = -1, rayRight = -1, rayUp = -1, pixelAngle = -1, brightness = -1, panorama = -1, lod = -1;
  };

  GpuCache& m_cache;
  DrawCounter& m_draws;
  SkyProgram m_stars, m_panorama;
  GLuint m_emptyVao = 0;
};

}  // namespace platform::gl
