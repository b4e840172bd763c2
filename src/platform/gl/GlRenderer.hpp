// One frame of the window, start to finish: every enabled camera in
// ascending depth into an offscreen target, each within its viewport and
// cleared as it asks, its image effects after it, the canvases after their
// camera (or after all of them), and finally a copy to the window.
//
// Targets: the scene is drawn multisampled when the driver allows it, then
// resolved into the frame image. A software rasteriser pays for every sample,
// so there the scene is drawn with one and its edges are smoothed on the way
// to the window instead (see kSmoothingFragment). The scene image outlives
// the present, so a screenshot taken between frames reads exactly what was
// shown.
//
// Image effects: after a camera with enabled ImageEffect components has
// drawn, its region is copied into an image, and each effect draws from one
// image into the next (two images taking turns), the last one back into the
// camera's region. RenderImage ids: kScreenImage is the camera's region of
// the frame; 2 and 3 are the two images; all report the region's size.
// ImageEffect materials draw with a lens-and-ripple refraction scaled by their
// float "_Strength" (0 copies the image unchanged) and centred on the floats
// "_CenterX"/"_CenterY" (viewport fractions, 0.5 by default), tinted by
// "_Color"; every pass draws the same refraction. Other materials copy the
// image tinted by "_Color".
#pragma once

#include "platform/Backend.hpp"
#include "platform/render/ImageEffect.hpp"
#include "platform/math/Math.hpp"
#include "platform/gl/Font.hpp"
#include "platform/gl/GlUtil.hpp"
#include "platform/gl/GpuCache.hpp"
#include "platform/gl/UiRenderer.hpp"
#include "platform/gl/WorldRenderer.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Application;
class Camera;
}  // namespace platform

namespace platform::gl {

class GlRenderer {
 public:
  static constexpr uint64_t kScreenImage = 1;

  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Needs a current OpenGL 3.3 context; false with the reason. Loads the
  // font and hands every program's sources and the drawing targets to the
  // driver without waiting for them (see Program), so that a caller with
  // other work to do first can leave the driver at work meanwhile.
  bool start(const std::string& fontPath, glm::ivec2 drawableSize, std::string& error);
  // Starts if not started yet, then waits for the programs and checks the
  // targets; false with the reason.
  bool init(const std::string& fontPath, glm::ivec2 drawableSize, std::string& error);
  // Draws the frame and copies it to the window's back buffer (the caller swaps).
  // `pixelRatio`: drawable pixels per window unit.
  void render(Application& app, glm::ivec2 drawableSize, float pixelRatio);
  // The last frame drawn, as RGB rows from the top (as the window shows it);
  // false before the first.
  bool readFrame(std::vector<uint8_t>& rgb, glm::ivec2& size);
  // Writes the last frame drawn as a PNG; false before the first or when writing fails.
  bool writeScreenshot(const std::string& path);
  bool supportsImageEffects() const { return m_effectsSupported; }
  // Draw calls and fragments of the last frame the driver has counted (the
  // one before the last drawn: its query is read a frame late so that it
  // never waits for the GPU). Fragments are fragment shader invocations where
  // the driver has pipeline statistics, else samples that passed the depth
  // test per sample of the target, else -1.
  const DrawCost& lastCost() const { return m_lastCost; }

 private:
  struct Target {
    GLuint framebuffer = 0;
    GLuint color = 0;  // texture, or renderbuffer when multisampled
    GLuint depth = 0;  // renderbuffer
    bool multisampled = false;
  };

  class EffectContext;

  // Allocates the targets and checks them (a check waits for the driver).
  bool makeTargets(glm::ivec2 size);
  void allocateTargets(glm::ivec2 size);
  // Whether the drawing targets are complete; sets m_effectsSupported from the effects' own.
  bool completeTargets();
  void releaseTargets();
  static void allocateTarget(Target& target, glm::ivec2 size, int samples, bool withDepth);
  static bool complete(const Target& target);
  static void releaseTarget(Target& target);
  void drawCamera(Application& app, const Camera& camera);
  void runEffects(const Application& app, const Camera& camera, const glm::ivec4& viewport);
  void drawEffectPass(const Material& material, uint64_t source, uint64_t target, const glm::ivec4& viewport,
                      float time);
  const Target* imageTarget(uint64_t id) const;
  // Draws the scene image, edges smoothed, into `framebuffer` (0: the window).
  void smoothInto(GLuint framebuffer);

  void beginCounting();
  void endCounting();

  DrawCounter m_draws;
  GLenum m_fragmentQuery = 0;  // the query target that counts fragments, 0: none
  GLuint m_queries[2] = {0, 0};
  int m_queryDraws[2] = {0, 0};
  bool m_queryPending[2] = {false, false};
  int m_queryTurn = 0;
  DrawCost m_lastCost;

  std::unique_ptr<Font> m_font;
  std::unique_ptr<GpuCache> m_cache;
  std::unique_ptr<WorldRenderer> m_world;
  std::unique_ptr<UiRenderer> m_ui;
  Program m_refraction;
  GLint m_uMainTex = -1, m_uSourceRect = -1, m_uTint = -1, m_uStrength = -1, m_uCenter = -1, m_uAspect = -1,
        m_uTime = -1;
  Program m_smoothing;
  GLint m_uFrame = -1;
  GLuint m_emptyVao = 0;

  glm::ivec2 m_size{0};
  int m_samples = 1;
  Target m_scene;    // drawn into (multisampled when m_samples > 1)
  Target m_frame;    // the frame as shown: resolved, or smoothed (when read) without multisampling
  bool m_frameSmoothed = false;  // m_frame holds the last frame smoothed
  Target m_effectImages[2];
  bool m_effectsSupported = false;
  bool m_hasFrame = false;
  int64_t m_frameCount = 0;

  std::vector<const Camera*> m_cameras;
  std::vector<ImageEffect*> m_effects;
  std::vector<uint8_t> m_screenshotPixels;
};

}  // namespace platform::gl
