// The black holes' lens: copy around the holes, then bend the copy back.
#include "platform/gl/LensPass.hpp"

#include "platform/gl/EffectShaders.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform::gl {

namespace {

const void* byteOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

// OpenGL ignores zero names, so this also holds when init() never ran or failed early. The context
// must still be current.
LensPass::~LensPass() {
  glDeleteBuffers(1, &m_cornerBuffer);
  glDeleteVertexArrays(1, &m_vao);
  glDeleteFramebuffers(1, &m_copyFramebuffer);
  glDeleteTextures(1, &m_copyTexture);
}

void LensPass::compile() { m_program.start("lens", "", shaders::kLensVertex, shaders::kLensFragment); }

// Waits for the program started by compile(), which must come first; uniform locations exist only
// once it has linked.
bool LensPass::init(std::string& error) {
  if (!m_program.finish(error)) return false;
  m_uViewport = m_program.uniform("uViewport");
  m_uFrame = m_program.uniform("uFrame");
  m_uFrameSize = m_program.uniform("uFrameSize");
  m_uCopied = m_program.uniform("uCopied");
  const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
  glGenBuffers(1, &m_cornerBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, m_cornerBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glGenVertexArrays(1, &m_vao);
  glBindVertexArray(m_vao);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // Centre, radius and reach (1) and depth (2) advance once per hole, not per corner. Their
  // pointers are set in draw(), once the instance buffer exists.
  for (GLuint location : {1u, 2u}) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  glBindVertexArray(0);
  glGenFramebuffers(1, &m_copyFramebuffer);
  glGenTextures(1, &m_copyTexture);
  return true;
}

// Grows each axis on its own and never shrinks: 800x600 followed by a request for 600x900 gives
// 800x900. Growing leaves m_copyFramebuffer bound for drawing, so the caller has to restore its
// own target.
bool LensPass::ensureCopy(glm::ivec2 size) {
  if (size.x <= m_copySize.x && size.y <= m_copySize.y) return true;
  m_copySize = glm::max(size, m_copySize);
  glBindTexture(GL_TEXTURE_2D, m_copyTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_copySize.x, m_copySize.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_copyFramebuffer);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_copyTexture, 0);
  return glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void LensPass::add(Vec3 centre, Vec3 front, float radius, float reach) {
  // A lens whose reach ends at or inside the hole's own edge is dropped, as is one without a size.
  if (radius > 0.0f && reach > 1.0f) m_lenses.push_back({centre, front, radius, reach});
}

void LensPass::draw(const Mat4& viewProjection) {
  if (m_lenses.empty()) return;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const Vec2 origin(static_cast<float>(viewport[0]), static_cast<float>(viewport[1]));
  const Vec2 extent(static_cast<float>(viewport[2]), static_cast<float>(viewport[3]));
  // Each hole on screen, and the box around all of them within the viewport.
  m_instances.clear();
  // Starts inside out, low at the far corner and high at the near one, so that the first hole kept
  // sets both.
  Vec2 low(origin + extent), high(origin);
  for (const Lens& lens : m_lenses) {
    const Vec4 clip = viewProjection * Vec4(lens.centre, 1.0f);
    // A centre at or behind the camera plane has no usable projection; dividing by its w would
    // mirror it or blow up.
    if (clip.w <= 1e-6f) continue;
    const Vec3 ndc = Vec3(clip) / clip.w;
    const Vec4 frontClip = viewProjection * Vec4(lens.front, 1.0f);
    // When the near point falls behind the camera plane although the centre does not, the centre's
    // depth stands in for it.
    const float depth = frontClip.w > 1e-6f ? frontClip.z / frontClip.w : ndc.z;
    // From -1..1 to framebuffer pixels: with origin 100 and extent 800, an x of 0.5 lands at 100 +
    // 0.75 * 800 = 700.
    const Vec2 centre = origin + (Vec2(ndc) * 0.5f + 0.5f) * extent;
    const float reach = lens.radius * lens.reach;
    // Radius 20 with reach 6 spans 120 pixels each way, cut to the viewport. A box left empty by
    // the cut means the hole's bend is wholly off screen.
    const Vec2 from = glm::max(centre - reach, origin), to = glm::min(centre + reach, origin + extent);
    if (from.x >= to.x || from.y >= to.y || depth < -1.0f || depth > 1.0f) continue;
    low = glm::min(low, from);
    high = glm::max(high, to);
    m_instances.push_back({Vec4(centre, lens.radius, lens.reach), depth});
  }
  if (m_instances.empty()) return;
  // Rounded outwards, so pixels only partly inside the box are copied too.
  const glm::ivec2 box0(glm::floor(low)), box1(glm::ceil(high));

  // Read before ensureCopy(), which may bind another framebuffer for drawing.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  // The copy keeps the target's own pixel coordinates, so it has to reach the viewport's far
  // corner, not just match its size: a viewport 400 wide starting at x = 400 needs 800.
  if (!ensureCopy({viewport[0] + viewport[2], viewport[1] + viewport[3]})) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_copyFramebuffer);
  // The same rectangle on both sides, as resolving a multisampled target needs.
  glBlitFramebuffer(box0.x, box0.y, box1.x, box1.y, box0.x, box0.y, box1.x, box1.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Puts both the read and draw bindings back on the target, so the draw below samples the copy
  // without also rendering into it.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));

  m_instanceBuffer.begin(m_instances.size() * sizeof(Instance));
  m_instanceBuffer.write(0, m_instances.data(), m_instances.size() * sizeof(Instance));
  m_program.use();
  glUniform4f(m_uViewport, origin.x, origin.y, extent.x, extent.y);
  glUniform1i(m_uFrame, 0);
  // The allocated size, which can exceed what this viewport needs.
  glUniform2f(m_uFrameSize, static_cast<float>(m_copySize.x), static_cast<float>(m_copySize.y));
  glUniform4f(m_uCopied, static_cast<float>(box0.x), static_cast<float>(box0.y), static_cast<float>(box1.x),
              static_cast<float>(box1.y));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m_copyTexture);
  glBindVertexArray(m_vao);
  // Attribute pointers record the buffer bound at the time of the call, and they are stored in the
  // bound vertex array, so both binds come first.
  m_instanceBuffer.bind();
  constexpr GLsizei stride = sizeof(Instance);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(Instance, centreRadiusReach)));
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(Instance, depth)));
  // The bent pixels replace what is there instead of mixing with it. Blending is on when this
  // returns, whatever it was before; the depth test is left as the caller set it.
  glDisable(GL_BLEND);
  m_draws.count();
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(m_instances.size()));
  glEnable(GL_BLEND);
}

}  // namespace platform::gl
