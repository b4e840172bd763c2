// The SDL window, its OpenGL context, the clock, event polling and screenshots.
#include "platform/sdl/SdlBackend.hpp"

#include "platform/Application.hpp"
#include "platform/FrameClock.hpp"
#include "platform/core/Input.hpp"
#include "platform/gl/GlRenderer.hpp"
#include "platform/sdl/SdlInput.hpp"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr const char* kHeadlessHint = "; run with --headless to play without a window";

// The drivers SDL falls back to when no window system answers.
bool isFallbackDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool askedFor(const char* driver) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && driver && std::strstr(asked, driver) != nullptr;
}

}  // namespace

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(const RunOptions& options)
      : m_forceTouch(options.touch), m_clock(options) {}
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool open(const RunOptions& options, std::string& error);

  std::string_view name() const override { return "sdl"; }
  double advanceClock() override;
  void pollEvents(Input& input, BackendEvents& events) override;
  void render(Application& app) override;
  bool screenshot(const std::string& path) override;
  bool openUrl(const std::string& url) override;
  glm::ivec2 screenSize() const override { return m_geometry.drawable; }
  bool isTouchDevice() const override { return m_touchDevice; }
  bool supportsImageEffects() const override { return m_renderer && m_renderer->supportsImageEffects(); }
  std::optional<DrawCost> lastDrawCost() const override {
    if (!m_renderer) return std::nullopt;
    return m_renderer->lastCost();
  }

 private:
  void refreshGeometry();
  void followScreenKeyboard(Input& input);

  bool m_forceTouch;
  FrameClock m_clock;
  bool m_sdlStarted = false;
  SDL_Window* m_window = nullptr;
  SDL_GLContext m_context = nullptr;
  std::unique_ptr<gl::GlRenderer> m_renderer;
  sdl::EventTranslator m_translator;
  sdl::Geometry m_geometry;
  bool m_touchDevice = false;
  bool m_screenKeyboardShown = false;
};

SdlBackend::~SdlBackend() {
  // GL objects go while their context is still current.
  m_renderer.reset();
  if (m_context) SDL_GL_DeleteContext(m_context);
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_sdlStarted) SDL_Quit();
}

bool SdlBackend::open(const RunOptions& options, std::string& error) {
  // Touches arrive as finger events only; the mouse never pretends to be a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: SDL could not start its video (") + SDL_GetError() + ")" + kHeadlessHint;
    return false;
  }
  m_sdlStarted = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (isFallbackDriver(driver) && !askedFor(driver)) {
    error = std::string("no display: neither X11 nor Wayland could be reached (is DISPLAY or WAYLAND_DISPLAY set?)") +
            kHeadlessHint;
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Drawing goes to offscreen targets; the window only receives the finished frame.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  const glm::ivec2 size = glm::max(options.size, glm::ivec2(1));
  m_window = SDL_CreateWindow("Accretion", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m_window) {
    error = std::string("no OpenGL window: ") + SDL_GetError() + kHeadlessHint;
    return false;
  }
  m_context = SDL_GL_CreateContext(m_window);
  if (!m_context) {
    error = std::string("OpenGL 3.3 core is not available (") + SDL_GetError() + ")" + kHeadlessHint;
    return false;
  }
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 core is not available (the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10) + ")" + kHeadlessHint;
    return false;
  }
  SDL_GL_SetSwapInterval(1);
  refreshGeometry();
  m_renderer = std::make_unique<gl::GlRenderer>();
  std::string problem;
  if (!m_renderer->init(gl::Font::kDefaultPath, m_geometry.drawable, problem)) {
    error = "the window backend could not start: " + problem + kHeadlessHint;
    return false;
  }
  // Hardware keyboards type whenever the window is open; a system with an
  // on-screen keyboard shows it only on request (followScreenKeyboard).
  if (SDL_HasScreenKeyboardSupport()) {
    SDL_StopTextInput();
  } else {
    SDL_StartTextInput();
  }
  return true;
}

void SdlBackend::refreshGeometry() {
  SDL_GetWindowSize(m_window, &m_geometry.window.x, &m_geometry.window.y);
  SDL_GL_GetDrawableSize(m_window, &m_geometry.drawable.x, &m_geometry.drawable.y);
  m_touchDevice = m_forceTouch || SDL_GetNumTouchDevices() > 0;
}

double SdlBackend::advanceClock() {
  return m_clock.advance(static_cast<double>(SDL_GetPerformanceCounter()) /
                         static_cast<double>(SDL_GetPerformanceFrequency()));
}

void SdlBackend::followScreenKeyboard(Input& input) {
  if (input.takeKeyboardOpened()) {
    // The lower quarter of the window: where an on-screen keyboard (or an
    // input method's candidates) may go without hiding the field above.
    SDL_Rect area{0, m_geometry.window.y * 3 / 4, m_geometry.window.x, m_geometry.window.y / 4};
    SDL_SetTextInputRect(&area);
    SDL_StartTextInput();
    m_screenKeyboardShown = true;
  }
  if (m_screenKeyboardShown && !input.screenKeyboard().active) {
    // Only an on-screen keyboard goes away; a hardware keyboard keeps typing.
    if (SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
    m_screenKeyboardShown = false;
  }
}

void SdlBackend::pollEvents(Input& input, BackendEvents& events) {
  refreshGeometry();
  input.setTouchSupported(m_touchDevice);
  followScreenKeyboard(input);
  SDL_Event event;
  while (SDL_PollEvent(&event)) m_translator.translate(event, m_geometry, input, events);
  // Typing may have finished the on-screen keyboard (Return).
  followScreenKeyboard(input);
}

void SdlBackend::render(Application& app) {
  // The sizes polled at the start of the frame: the whole frame sees one screen.
  const float pixelRatio =
      static_cast<float>(m_geometry.drawable.x) / static_cast<float>(std::max(m_geometry.window.x, 1));
  m_renderer->render(app, m_geometry.drawable, pixelRatio);
  SDL_GL_SwapWindow(m_window);
}

bool SdlBackend::screenshot(const std::string& path) { return m_renderer->writeScreenshot(path); }

bool SdlBackend::openUrl(const std::string& url) {
  // SDL hands the address to the system's opener as one argument, never to a shell.
  if (url.empty()) return false;
  return SDL_OpenURL(url.c_str()) == 0;
}

std::unique_ptr<Backend> createSdlBackend(const RunOptions& options, std::string& error) {
  auto backend = std::make_unique<SdlBackend>(options);
  if (!backend->open(options, error)) return nullptr;
  return backend;
}

}  // namespace platform
