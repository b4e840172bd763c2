// Frame targets, camera order, clears, image effects and the present.
#include "platform/gl/GlRenderer.hpp"

#include "platform/Application.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/gl/Shaders.hpp"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace platform::gl {

namespace {

// Draws a frame by clearing the scene target, drawing the cameras into it in depth order with
// their image effects and interface, and then bringing the result to the window. With several
// samples the scene is resolved into the frame image and copied on; with one sample a smoothing
// pass draws it straight to the window. start() creates the objects and sends off the shaders,
// init() collects the results, and render() relies on both. The passes share OpenGL state, so each
// sets the masks, scissor and framebuffer it depends on. readFrame() and writeScreenshot() work
// from the last frame rendered.
constexpr int kWantedSamples = 4;
constexpr int kSweepInterval = 120;  // frames between checks for dead meshes and textures
// The two effect images have the ids 2 and 3, which imageTarget() maps to indices 0 and 1.
constexpr uint64_t kFirstImage = 2;

// A camera's viewport in whole pixels (x, y, width, height).
glm::ivec4 pixelViewport(const Camera& camera) {
  const Rect rect = camera.pixelRect();
  // Rounds the edges rather than the size, so that neighbouring viewports meet without a gap or
  // overlap: halves of a 101 pixel window meet at 50.5, which rounds to 51 for both, giving widths
  // of 51 and 50.
  const int x0 = static_cast<int>(std::lround(rect.x));
  const int y0 = static_cast<int>(std::lround(rect.y));
  const int x1 = static_cast<int>(std::lround(rect.x + rect.width));
  const int y1 = static_cast<int>(std::lround(rect.y + rect.height));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Multisampling costs a software rasteriser dearly (four samples halve the
// frame rate, two cost more than smoothing the frame and show coarser steps),
// so there the scene is drawn with one sample per pixel and smoothed.
bool isSoftwareRenderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // A driver that gives no name is treated as software, which selects the cheaper single-sample
  // path.
  if (!name) return true;
  const std::string renderer(name);
  for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "GDI Generic"}) {
    if (renderer.find(software) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

// Hands an effect the images of one camera's effect chain.
class GlRenderer::EffectContext final : public ImageEffectContext {
 public:
  EffectContext(GlRenderer& renderer, glm::ivec4 viewport, float time)
      : m_renderer(renderer), m_viewport(viewport), m_time(time) {}

  // Called before each effect. Resetting the target to the destination keeps a render target
  // chosen by one effect from carrying over to the next.
  void prepare(uint64_t source, uint64_t destination) {
    m_source = source;
    m_destination = destination;
    m_target = destination;
  }
  RenderImage source() const override { return image(m_source); }
  RenderImage destination() const override { return image(m_destination); }
  void setRenderTarget(RenderImage target) override {
    // An id that belongs to no image is ignored and the current target stays.
    if (m_renderer.imageTarget(target.id)) m_target = target.id;
  }
  void drawFullScreenQuad(const Material& material, int pass) override {
    if (pass < 0 || pass >= material.passCount()) return;
    m_renderer.drawEffectPass(material, m_source, m_target, m_viewport, m_time);
  }

 private:
  // Reports the viewport's size, not the texture's: the images are as large as the whole drawable,
  // and the effects work on the camera's rectangle within them.
  RenderImage image(uint64_t id) const { return {id, m_viewport.z, m_viewport.w}; }

  GlRenderer& m_renderer;
  glm::ivec4 m_viewport;
  float m_time;
  uint64_t m_source = 0, m_destination = 0, m_target = 0;
};

GlRenderer::GlRenderer() = default;

// Deletes OpenGL objects, so the context must still be current here. The queries exist only once
// init() has chosen a counter.
GlRenderer::~GlRenderer() {
  releaseTargets();
  glDeleteVertexArrays(1, &m_emptyVao);
  if (m_fragmentQuery != 0) glDeleteQueries(2, m_queries);
}

// Pairs with endCounting() around the drawing of one frame. Two queries take turns, so a result is
// read two frames after it was begun.
void GlRenderer::beginCounting() {
  m_draws.reset();
  if (m_fragmentQuery == 0) return;
#if !defined(ACCRETION_GLES)
  // This turn's query counted the frame before the last one drawn: the
  // driver has long finished it, so reading it does not wait.
  const int turn = m_queryTurn;
  // False on the first two frames, when neither query has run yet.
  if (m_queryPending[turn]) {
    GLuint64 fragments = 0;
    glGetQueryObjectui64v(m_queries[turn], GL_QUERY_RESULT, &fragments);
    // GL_SAMPLES_PASSED counts every sample, so it is divided to give fragments per pixel:
    // 8,000,000 samples at four per pixel become 2,000,000. Shader invocations are taken as they
    // are.
    const auto perSample = m_fragmentQuery == GL_SAMPLES_PASSED ? static_cast<GLuint64>(m_samples) : 1u;
    m_lastCost.fragments = static_cast<int64_t>(fragments / perSample);
    // The draw count was stored with the query, so both numbers describe the same earlier frame.
    m_lastCost.drawCalls = m_queryDraws[turn];
    m_lastCost.screenPixels = int64_t{m_size.x} * m_size.y;
  }
  glBeginQuery(m_fragmentQuery, m_queries[turn]);
#endif
}

void GlRenderer::endCounting() {
  if (m_fragmentQuery == 0) {
    // Without a query the draw count is this frame's own, and -1 marks the fragments as unknown.
    m_lastCost = {m_draws.calls(), -1, int64_t{m_size.x} * m_size.y};
    return;
  }
  glEndQuery(m_fragmentQuery);
  m_queryDraws[m_queryTurn] = m_draws.calls();
  m_queryPending[m_queryTurn] = true;
  m_queryTurn = 1 - m_queryTurn;
}

// The first half of the setup, which can run ahead of init(). Shader programs are only begun and
// targets only allocated here; whether they worked is asked in init().
bool GlRenderer::start(const std::string& fontPath, glm::ivec2 drawableSize, std::string& error) {
  m_font = std::make_unique<Font>();
  // Leaves m_world unset on failure, so that init() tries the whole start again.
  if (!m_font->load(fontPath, error)) return false;
  m_cache = std::make_unique<GpuCache>(WorldRenderer::kInstanceLocations);
  m_world = std::make_unique<WorldRenderer>(*m_cache, m_draws);
  m_ui = std::make_unique<UiRenderer>(*m_cache, *m_font, m_draws);
  m_world->compile();
  m_ui->compile();
  m_refraction.start("refraction", "", shaders::kFullScreenVertex, shaders::kRefractionFragment);
  m_smoothing.start("smoothing", "", shaders::kFullScreenVertex, shaders::kSmoothingFragment);
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Takes up to four samples, as far as the driver goes: a maximum of 8 gives 4, and a maximum of
  // 2 gives 2.
  m_samples = isSoftwareRenderer() ? 1 : std::clamp(maxSamples, 1, kWantedSamples);
  // A window without an area still gets targets of at least one pixel each way, since a
  // framebuffer with an empty attachment is never complete.
  allocateTargets(glm::max(drawableSize, glm::ivec2(1)));
  // Sent now rather than at the first query, so that the driver is at work
  // while the caller goes on.
  glFlush();
  return true;
}

bool GlRenderer::init(const std::string& fontPath, glm::ivec2 drawableSize, std::string& error) {
  // m_world shows whether start() has already run; if it has not, it runs now and the setup
  // happens in one go.
  if (!m_world && !start(fontPath, drawableSize, error)) return false;
  if (!m_world->init(error)) return false;
  if (!m_ui->init(error)) return false;
  if (!m_refraction.finish(error)) return false;
  // Locations can be looked up only in a linked program, so this follows finish().
  m_uMainTex = m_refraction.uniform("uMainTex");
  m_uSourceRect = m_refraction.uniform("uSourceRect");
  m_uTint = m_refraction.uniform("uTint");
  m_uStrength = m_refraction.uniform("uStrength");
  m_uCenter = m_refraction.uniform("uCenter");
  m_uAspect = m_refraction.uniform("uAspect");
  m_uTime = m_refraction.uniform("uTime");
  if (!m_smoothing.finish(error)) return false;
  m_uFrame = m_smoothing.uniform("uFrame");
  glGenVertexArrays(1, &m_emptyVao);
#if !defined(ACCRETION_GLES)
  // WebGL2 and OpenGL ES count no fragments; desktop drivers count samples,
  // and shader invocations where they have pipeline statistics.
  m_fragmentQuery = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query") ? GL_FRAGMENT_SHADER_INVOCATIONS_ARB
                                                                                 : GL_SAMPLES_PASSED;
  glGenQueries(2, m_queries);
#endif

  const glm::ivec2 size = glm::max(drawableSize, glm::ivec2(1));
  // The targets made when starting, if the size is still theirs.
  if (size != m_size) allocateTargets(size);
  // If the multisampled targets are refused, they are made again with one sample. From then on
  // render() takes the smoothing path, which tests the same m_samples.
  if (!completeTargets() && m_samples > 1) {
    m_samples = 1;
    if (!makeTargets(size)) {
      error = "OpenGL framebuffer objects do not work with this driver";
      return false;
    }
  }
  // OpenGL keeps an error until it is asked for, so this also catches errors raised by the calls
  // in start().
  if (glGetError() != GL_NO_ERROR) {
    error = "OpenGL reported an error while setting up the renderer";
    return false;
  }
  return true;
}

// Creates the objects without checking them; complete() does that. A multisampled colour buffer is
// a renderbuffer and cannot be sampled by a shader, while a single-sample one is a texture that
// later passes can read.
void GlRenderer::allocateTarget(Target& target, glm::ivec2 size, int samples, bool withDepth) {
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  target.multisampled = samples > 1;
  if (target.multisampled) {
    glGenRenderbuffers(1, &target.color);
    glBindRenderbuffer(GL_RENDERBUFFER, target.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
  } else {
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
  }
  if (withDepth) {
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    if (target.multisampled) {
      // The depth buffer needs the same sample count as the colour buffer, or the framebuffer is
      // incomplete.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::complete(const Target& target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

// `multisampled` tells whether the colour name is a renderbuffer or a texture, so it must still
// hold the value set at allocation. Resetting the target afterwards leaves nothing for a second
// release to delete, as OpenGL ignores the name 0.
void GlRenderer::releaseTarget(Target& target) {
  glDeleteFramebuffers(1, &target.framebuffer);
  if (target.multisampled) {
    glDeleteRenderbuffers(1, &target.color);
  } else {
    glDeleteTextures(1, &target.color);
  }
  glDeleteRenderbuffers(1, &target.depth);
  target = {};
}

bool GlRenderer::makeTargets(glm::ivec2 size) {
  allocateTargets(size);
  return completeTargets();
}

// Replaces all targets, so the last picture is gone and readFrame() fails until the next render().
// Checking is left to completeTargets(), which lets start() return without asking the driver.
void GlRenderer::allocateTargets(glm::ivec2 size) {
  releaseTargets();
  m_size = size;
  m_hasFrame = false;
  m_frameSmoothed = false;
  allocateTarget(m_scene, size, m_samples, true);
  allocateTarget(m_frame, size, 1, false);
  // Full-size images let a camera's region keep the same pixel coordinates in every target.
  for (Target& image : m_effectImages) allocateTarget(image, size, 1, false);
}

// Effect images that do not work only switch the effects off; the result depends on the scene and
// the frame alone.
bool GlRenderer::completeTargets() {
  m_effectsSupported = true;
  for (const Target& image : m_effectImages) m_effectsSupported = complete(image) && m_effectsSupported;
  return complete(m_scene) && complete(m_frame);
}

void GlRenderer::releaseTargets() {
  releaseTarget(m_scene);
  releaseTarget(m_frame);
  for (Target& image : m_effectImages) releaseTarget(image);
}

// Maps an image id to its target. The screen image is the scene target, not the window, and an
// unknown id gives nullptr, which callers take as a refusal.
const GlRenderer::Target* GlRenderer::imageTarget(uint64_t id) const {
  if (id == kScreenImage) return &m_scene;
  if (id >= kFirstImage && id < kFirstImage + 2) return &m_effectImages[id - kFirstImage];
  return nullptr;
}

void GlRenderer::render(Application& app, glm::ivec2 drawableSize, float pixelRatio) {
  if (drawableSize.x <= 0 || drawableSize.y <= 0) return;  // minimised: keep the last frame
  // A new size also decides afresh whether effects can run.
  if (drawableSize != m_size) makeTargets(drawableSize);
  if (++m_frameCount % kSweepInterval == 0) m_cache->sweep();

  // Enabled cameras in ascending depth; equal depths keep their registration
  // order (an insertion sort: a handful of cameras, and no allocation).
  m_cameras.clear();
  for (const Camera* camera : app.renderWorld().cameras) {
    if (!camera->isActiveAndEnabled() || camera->gameObject().isDestroying()) continue;
    // Looks for a strictly greater depth, which is what keeps ties in order: with depths 1, 0, 1
    // the second camera moves to the front and the third goes after the first.
    auto at = std::find_if(m_cameras.begin(), m_cameras.end(),
                           [&](const Camera* other) { return other->depth > camera->depth; });
    m_cameras.insert(at, camera);
  }
  m_world->beginFrame(app, pixelRatio);
  bool uiReady = false;
  // Lays the interface out once per frame, at the first call: after the first camera has been
  // sent, or just before the final interface draw when there is no camera.
  const auto prepareUi = [&] {
    if (!uiReady) m_ui->prepare(app, drawableSize, m_cameras);
    uiReady = true;
  };

  beginCounting();
  glBindFramebuffer(GL_FRAMEBUFFER, m_scene.framebuffer);
  glViewport(0, 0, m_size.x, m_size.y);
  // glClear obeys the scissor and the write masks, so whatever earlier drawing left set has to be
  // undone before the whole scene is cleared.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  for (const Camera* camera : m_cameras) {
    drawCamera(app, *camera);
    // Hands the camera to the rasteriser now, so a software renderer draws it
    // while the interface is being laid out and the next camera sent.
    glFlush();
    prepareUi();
    m_ui->draw(camera);
  }
  prepareUi();
  // Comes after every camera, so this part of the interface lies on top of them all.
  m_ui->draw(nullptr);
  // Ends before the resolve or smoothing, so the cost covers the scene, the effects and the
  // interface but not the way to the window.
  endCounting();

  if (m_samples > 1) {
    // Resolves the samples into the frame image first and copies that to the window, so
    // readFrame() finds the picture there without further drawing.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scene.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_frame.framebuffer);
    glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else {
    // The smoothing pass takes the place of the copy to the window (a
    // full-screen draw in the driver all the same); the frame image gets its
    // own smoothed copy only when someone reads it.
    smoothInto(0);
    // The frame image still holds an older picture, or none, until readFrame() smooths this one
    // into it.
    m_frameSmoothed = false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  m_hasFrame = true;
}

// Reads the scene's colour as a texture, so it works only with one sample per pixel. It sets all
// the state it needs because it runs after the interface, and from readFrame() at other times.
void GlRenderer::smoothInto(GLuint framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, m_size.x, m_size.y);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  m_smoothing.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m_scene.color);
  glUniform1i(m_uFrame, 0);
  glBindVertexArray(m_emptyVao);
  // Three vertices without any attributes; the vertex shader has to make their positions itself.
  // The core profile still demands a bound vertex array, hence the empty one.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void GlRenderer::drawCamera(Application& app, const Camera& camera) {
  const glm::ivec4 viewport = pixelViewport(camera);
  if (viewport.z <= 0 || viewport.w <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, m_scene.framebuffer);
  glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
  // The scissor keeps the clears inside the viewport.
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
  // Depth is cleared only while depth writing is on.
  glDepthMask(GL_TRUE);
  // The two modes named here clear something; with any other mode the camera draws over the colour
  // and depth already there.
  if (camera.clearMode == ClearMode::SolidColor) {
    const Color& background = camera.backgroundColor;
    // Alpha is 1 whatever the background colour says, because the smoothing pass reads it as "not
    // covered by the interface".
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearMode == ClearMode::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // The world leaves alpha at 1 (as cleared); the interface lowers it where
  // it covers, which tells the smoothing pass what to leave alone.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  m_world->drawCamera(app, camera);

  // The list is reused between cameras. Effects run in the order of the camera object's
  // components, and disabled ones are left out.
  m_effects.clear();
  for (const auto& component : camera.gameObject().components()) {
    auto* effect = dynamic_cast<ImageEffect*>(component.get());
    if (effect && effect->isActiveAndEnabled()) m_effects.push_back(effect);
  }
  if (!m_effects.empty() && m_effectsSupported) runEffects(app, camera, viewport);
  // Opens the alpha channel again, which the interface drawn next needs to mark what it covers.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::runEffects(const Application& app, const Camera&, const glm::ivec4& viewport) {
  // The camera's region becomes the first image (resolving the samples).
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scene.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_effectImages[0].framebuffer);
  const int x1 = viewport.x + viewport.z, y1 = viewport.y + viewport.w;
  // Source and destination rectangles are identical, which OpenGL ES requires when a blit resolves
  // samples.
  glBlitFramebuffer(viewport.x, viewport.y, x1, y1, viewport.x, viewport.y, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  EffectContext context(*this, viewport, static_cast<float>(app.time().time()));
  uint64_t source = kFirstImage;
  for (size_t i = 0; i < m_effects.size(); ++i) {
    const bool last = i + 1 == m_effects.size();
    // The two images alternate and the last effect writes to the scene, so no effect reads the
    // image it writes. Three effects go 2 to 3, 3 to 2, 2 to screen; a single one goes from 2 to
    // the screen.
    const uint64_t destination = last ? kScreenImage : (source == kFirstImage ? kFirstImage + 1 : kFirstImage);
    context.prepare(source, destination);
    // Each effect has to fill its destination: the next one reads it, and nothing clears it
    // beforehand.
    m_effects[i]->onRenderImage(context);
    source = destination;
  }
  // The effects may leave another framebuffer bound, while the camera's interface is drawn into
  // the scene next.
  glBindFramebuffer(GL_FRAMEBUFFER, m_scene.framebuffer);
}

void GlRenderer::drawEffectPass(const Material& material, uint64_t source, uint64_t target,
                                const glm::ivec4& viewport, float time) {
  const Target* from = imageTarget(source);
  const Target* to = imageTarget(target);
  // Sampling the image being drawn to is undefined in OpenGL, and a multisampled source has no
  // texture to bind. The scene can therefore be a source only with one sample per pixel.
  if (!from || !to || from == to || from->multisampled) return;
  glBindFramebuffer(GL_FRAMEBUFFER, to->framebuffer);
  glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  m_refraction.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, from->color);
  glUniform1i(m_uMainTex, 0);
  const Vec2 size(static_cast<float>(m_size.x), static_cast<float>(m_size.y));
  // The viewport as fractions of the full image: x 960 and width 960 in a 1920 pixel image give
  // 0.5 and 0.5. The shader needs this to stay within the camera's part of the texture.
  glUniform4f(m_uSourceRect, static_cast<float>(viewport.x) / size.x, static_cast<float>(viewport.y) / size.y,
              static_cast<float>(viewport.z) / size.x, static_cast<float>(viewport.w) / size.y);
  const Color tint = material.color(Material::kColor);
  glUniform4fv(m_uTint, 1, &tint.x);
  const bool refracts = material.kind() == MaterialKind::ImageEffect;
  // Materials of other kinds go through the same program with a strength of 0.
  glUniform1f(m_uStrength, refracts ? material.getFloat("_Strength", 0.0f) : 0.0f);
  glUniform2f(m_uCenter, material.getFloat("_CenterX", 0.5f), material.getFloat("_CenterY", 0.5f));
  glUniform1f(m_uAspect, static_cast<float>(viewport.z) / static_cast<float>(std::max(viewport.w, 1)));
  glUniform1f(m_uTime, time);
  glBindVertexArray(m_emptyVao);
  m_draws.count();
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

// Gives the last frame as tightly packed RGB rows from the top down. It returns false before the
// first frame and after the targets have been replaced.
bool GlRenderer::readFrame(std::vector<uint8_t>& rgb, glm::ivec2& size) {
  if (!m_hasFrame) return false;
  // With one sample the frame image is filled on demand, and only once per frame however often it
  // is read.
  if (m_samples == 1 && !m_frameSmoothed) {
    smoothInto(m_frame.framebuffer);  // the same pass over the same image: what the window shows
    m_frameSmoothed = true;
  }
  size = m_size;
  // RGBA is the one read-back format every OpenGL (ES) has.
  const auto width = static_cast<size_t>(m_size.x);
  const auto height = static_cast<size_t>(m_size.y);
  std::vector<uint8_t> bottomUp(width * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame.framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m_size.x, m_size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgb.resize(width * height * 3);
  for (size_t y = 0; y < height; ++y) {
    // OpenGL's first row is the bottom one, so rows are taken in reverse: with a height of 4, row
    // 0 comes from row 3.
    const uint8_t* from = &bottomUp[(height - 1 - y) * width * 4];
    uint8_t* to = &rgb[y * width * 3];
    // Copies three of the four bytes, dropping the alpha that only served the smoothing pass.
    for (size_t x = 0; x < width; ++x) std::memcpy(to + x * 3, from + x * 4, 3);
  }
  return glGetError() == GL_NO_ERROR;
}

bool GlRenderer::writeScreenshot(const std::string& path) {
  glm::ivec2 size{0};
  // The pixel buffer is a member, so its storage can be used again by the next screenshot.
  if (path.empty() || !readFrame(m_screenshotPixels, size)) return false;
  return stbi_write_png(path.c_str(), size.x, size.y, 3, m_screenshotPixels.data(), size.x * 3) != 0;
}

}  // namespace platform::gl
