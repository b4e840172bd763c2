// The gravitational lens of black holes, drawn over what a camera has drawn
// behind them: the region around the holes is copied out of the target (one
// blit, which also resolves multisampling), then one instanced draw puts a
// quad over each hole that samples the copy where a point lens would have
// sent the light. Only the pixels within a few radii of a hole are touched,
// so the cost follows the holes' size on screen, never the screen's.
//
// A quad lies at the depth of its hole's near side: bodies in front of the
// hole keep their pixels, the hole and bodies behind it are bent. Overlapping lenses each bend
// the unbent copy. Steady frames allocate nothing.
#pragma once

#include "platform/gl/GlUtil.hpp"
#include "platform/math/Math.hpp"

#include <string>
#include <vector>

namespace platform::gl {

class LensPass {
 public:
  explicit LensPass(DrawCounter& draws) : m_draws(draws) {}
  ~LensPass();
  LensPass(const LensPass&) = delete;
  LensPass& operator=(const LensPass&) = delete;

  // Hands the programs' sources to the driver (see Program); init() waits for them.
  void compile();
  bool init(std::string& error);

  // Lenses of one camera: cleared, then one add per hole in view.
  void clear() { m_lenses.clear(); }
  // `radius`: of the hole on screen, in pixels; `reach`: how far the bend
  // reaches, in hole radii; `front`: the hole's point nearest the camera,
  // whose depth the quad takes, so the shadow covers the hole itself.
  void add(Vec3 centre, Vec3 front, float radius, float reach);
  // Bends the bound framebuffer around the lenses added; `viewProjection` is
  // the camera's and the viewport is the one set for it.
  void draw(const Mat4& viewProjection);

 private:
  struct Instance {
    Vec4 centreRadiusReach;  // framebuffer pixels, pixels, pixels, radii
    float depth = 0.0f;      // normalised device depth
  };
  struct Lens {
    Vec3 centre;
    Vec3 front;
    float radius;
    float reach;
  };

  bool ensureCopy(glm::ivec2 size);

  DrawCounter& m_draws;
  Program m_program;
  GLint m_uViewport = -1, m_uFrame = -1, m_uFrameSize = -1, m_uCopied = -1;
  GLuint m_cornerBuffer = 0, m_vao = 0;
  GLuint m_copyFramebuffer = 0, m_copyTexture = 0;
  glm::ivec2 m_copySize{0};
  StreamBuffer m_instanceBuffer;
  std::vector<Lens> m_lenses;
  std::vector<Instance> m_instances;
};

}  // namespace platform::gl
