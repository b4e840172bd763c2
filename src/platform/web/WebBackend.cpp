// The page's canvas, its WebGL2 context, the page's events and the clock.
#include "platform/web/WebBackend.hpp"

#include "platform/Application.hpp"
#include "platform/FrameClock.hpp"
#include "platform/core/Input.hpp"
#include "platform/gl/GlRenderer.hpp"
#include "platform/web/WebInput.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace {

// The one selector behind context creation, sizing, listening and unlistening, so all of them act
// on the same element.
constexpr const char* kCanvas = "#canvas";
// The interface font, cut down and packed with the page's data.
constexpr const char* kFontPath = ACCRETION_SOURCE_DIR "/fonts/DejaVuSans.ttf";

// The page's hidden text field (see web/index.html): focused while the game's
// on-screen keyboard is open, so that a phone shows its keyboard.
EM_JS(void, focusTextField, (int focused), {
  const field = document.getElementById("keyboard");
  if (!field) return;
  if (focused) {
    field.value = "";
    // Focusing normally scrolls the page to bring the field into view; preventScroll keeps the
    // page where it is.
    field.focus({preventScroll: true});
  } else {
    field.blur();
  }
});

// Tells the page (web/index.html) that the first frame is on the canvas.
EM_JS(void, announceFirstFrame, (), {
  Module.firstFrameTime = performance.now();
  if (Module.onFirstFrame) Module.onFirstFrame();
});

// Does nothing on a page that defines no Module.writeStorage.
EM_JS(void, askPageToWriteStorage, (), {
  if (Module.writeStorage) Module.writeStorage();
});

EM_JS(int, pageHasTouch, (), { return (navigator.maxTouchPoints || 0) > 0 ? 1 : 0; });

EM_JS(void, openInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

// Appends one line to a newline-separated list in localStorage and trims the list from its old
// end. `keep` must be above 0, because slice(-0) would return the whole list.
EM_JS(void, storeAnalyticsLine, (const char* line, int keep), {
  try {
    const key = "accretion.analytics";
    // Splitting an empty string gives one empty piece; the filter drops it, so the first event
    // does not leave a blank line.
    const lines = (localStorage.getItem(key) || "").split("\n").filter(l => l.length > 0);
    lines.push(UTF8ToString(line));
    // With 500 lines stored and keep at 500, the push makes 501 and slice(-500) drops the oldest.
    localStorage.setItem(key, lines.slice(-keep).join("\n"));
  } catch (e) {
    // Storage may be full or refused (private browsing): the event is dropped.
  }
});

class LocalStorageAnalytics final : public AnalyticsSink {
 public:
  void send(const AnalyticsEvent& event) override {
    constexpr int kKeptLines = 500;
    storeAnalyticsLine(analyticsJsonLine(event).c_str(), kKeptLines);
  }
};

// Emscripten's main loop takes a plain function pointer, which can carry no captures, so the
// callable is kept here for callBrowserFrame to find.
std::function<bool()>& browserFrame() {
  static std::function<bool()> frame;
  return frame;
}

// A frame that returns false ends the loop. The callable must be set before the first call, since
// calling an empty std::function throws.
void callBrowserFrame() {
  if (!browserFrame()()) emscripten_cancel_main_loop();
}

}  // namespace

// Opens in two stages: open() makes the context and starts the renderer, then finishOpening()
// initializes it. After that, pollEvents() measures the canvas and delivers input, and render()
// draws with the sizes measured there.
class WebBackend final : public Backend {
 public:
  explicit WebBackend(const RunOptions& options)
      : m_forceTouch(options.touch), m_clock(options) {}
  ~WebBackend() override;
  // The object owns the WebGL context handle; a copy would destroy the same context twice.
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  bool open(std::string& error);
  bool finishOpening(std::string& error);

  std::string_view name() const override { return "web"; }
  double advanceClock() override;
  void pollEvents(Input& input, BackendEvents& events) override;
  void render(Application& app) override;
  bool screenshot(const std::string& path) override;
  bool openUrl(const std::string& url) override;
  void keepWrittenFiles() override { askPageToWriteStorage(); }
  glm::ivec2 screenSize() const override { return m_events.geometry().drawable; }
  bool isTouchDevice() const override { return m_touchDevice; }
  float pixelsPerPoint() const override { return m_events.geometry().pixelRatio; }
  // False until open() has created the renderer.
  bool supportsImageEffects() const override { return m_renderer && m_renderer->supportsImageEffects(); }

 private:
  void refreshGeometry();
  void followScreenKeyboard(Input& input);

  bool m_forceTouch;
  FrameClock m_clock;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE m_context = 0;
  std::unique_ptr<gl::GlRenderer> m_renderer;
  // Also holds the current geometry, which screenSize(), pixelsPerPoint() and render() read back.
  web::EventQueue m_events;
  bool m_touchDevice = false;
  bool m_textFieldFocused = false;
  bool m_firstFrameShown = false;
};

WebBackend::~WebBackend() {
  // The listeners go first, so no page event can reach the queue once it is being torn down.
  m_events.unlisten(kCanvas);
  // GL objects go while their context is still current.
  m_renderer.reset();
  if (m_context) emscripten_webgl_destroy_context(m_context);
}

bool WebBackend::open(std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // Drawing goes to offscreen targets; the canvas only receives the finished
  // frame. web/index.html makes the context early with these same attributes.
  attributes.alpha = false;
  attributes.depth = false;
  attributes.stencil = false;
  attributes.antialias = false;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  m_context = emscripten_webgl_create_context(kCanvas, &attributes);
  // Failure may come back as zero or a negative code. It is stored as 0 because the destructor
  // treats every nonzero handle as a context to destroy.
  if (m_context <= 0) {
    m_context = 0;
    error = "this browser offers no WebGL2";
    return false;
  }
  emscripten_webgl_make_context_current(m_context);
  // The programs then compile on the GPU process's threads, side by side.
  emscripten_webgl_enable_extension(m_context, "KHR_parallel_shader_compile");
  // The renderer's start below takes the drawable size, so the canvas must be measured first.
  refreshGeometry();
  m_renderer = std::make_unique<gl::GlRenderer>();
  std::string problem;
  if (!m_renderer->start(kFontPath, m_events.geometry().drawable, problem)) {
    error = "the page could not start its drawing: " + problem;
    return false;
  }
  m_events.listen(kCanvas);
  return true;
}

// Call only after open() has succeeded: the renderer is used without a null check.
bool WebBackend::finishOpening(std::string& error) {
  std::string problem;
  if (!m_renderer->init(kFontPath, m_events.geometry().drawable, problem)) {
    error = "the page could not start its drawing: " + problem;
    return false;
  }
  return true;
}

// Derives the drawable size from the CSS size and the device pixel ratio. A canvas 801 CSS pixels
// wide at ratio 1.5 gives 1201.5, rounded to 1202 drawable pixels. The lower bounds keep both
// sizes at 1 or more, even while the canvas is collapsed or hidden.
void WebBackend::refreshGeometry() {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.5);
  web::Geometry geometry;
  geometry.css = {std::max(cssWidth, 1.0), std::max(cssHeight, 1.0)};
  geometry.pixelRatio = static_cast<float>(ratio);
  geometry.drawable = glm::max(glm::ivec2(glm::round(geometry.css * ratio)), glm::ivec2(1));
  int width = 0, height = 0;
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
  // Assigning a canvas size clears its contents even when the size is unchanged, so it is written
  // only when it differs.
  if (width != geometry.drawable.x || height != geometry.drawable.y) {
    emscripten_set_canvas_element_size(kCanvas, geometry.drawable.x, geometry.drawable.y);
  }
  m_events.setGeometry(geometry);
  m_touchDevice = m_forceTouch || pageHasTouch() != 0;
}

// emscripten_get_now() counts milliseconds; the clock is fed seconds.
double WebBackend::advanceClock() { return m_clock.advance(emscripten_get_now() / 1000.0); }

// Moves the page's focus only on a change, with m_textFieldFocused remembering the last request.
// Opening is handled before closing, so a keyboard opened and already inactive again leaves the
// field blurred.
void WebBackend::followScreenKeyboard(Input& input) {
  if (input.takeKeyboardOpened()) {
    focusTextField(1);
    m_textFieldFocused = true;
  }
  if (m_textFieldFocused && !input.screenKeyboard().active) {
    focusTextField(0);
    m_textFieldFocused = false;
  }
}

// Geometry is refreshed before events are delivered, so the queue works with this frame's canvas
// size.
void WebBackend::pollEvents(Input& input, BackendEvents& events) {
  refreshGeometry();
  input.setTouchSupported(m_touchDevice);
  followScreenKeyboard(input);
  m_events.deliver(input, events);
  // Typing may have finished the on-screen keyboard (Return).
  followScreenKeyboard(input);
}

void WebBackend::render(Application& app) {
  // The sizes polled at the start of the frame: the whole frame sees one screen.
  const web::Geometry& geometry = m_events.geometry();
  m_renderer->render(app, geometry.drawable, geometry.pixelRatio);
  // Announced after the first render call has returned, and only once per backend.
  if (!m_firstFrameShown) {
    m_firstFrameShown = true;
    announceFirstFrame();
  }
}

bool WebBackend::screenshot(const std::string& path) { return m_renderer->writeScreenshot(path); }

// True means the request was made; the result of window.open is not checked, so a blocked pop-up
// also returns true.
bool WebBackend::openUrl(const std::string& url) {
  if (url.empty()) return false;
  openInNewTab(url.c_str());
  return true;
}

// Returns null with `error` filled on failure; the half-opened backend's destructor then releases
// whatever was already created.
std::unique_ptr<Backend> createWebBackend(const RunOptions& options, std::string& error) {
  auto backend = std::make_unique<WebBackend>(options);
  if (!backend->open(error)) return nullptr;
  return backend;
}

// The cast is unchecked, so `webBackend` must come from createWebBackend().
bool finishWebBackend(Backend& webBackend, std::string& error) {
  return static_cast<WebBackend&>(webBackend).finishOpening(error);
}

void writeBrowserStorage() { askPageToWriteStorage(); }

// typeof gives 'undefined' for an undeclared name instead of throwing, so this also works where
// there is no window, such as Node or a worker.
bool runningInBrowser() { return EM_ASM_INT({ return typeof window !== 'undefined' ? 1 : 0; }) != 0; }

// Returns at once while the frames go on, so anything `frame` captures must outlive the caller's
// scope. It is stored before the loop is registered, so the first callback finds it.
void runBrowserFrames(std::function<bool()> frame) {
  browserFrame() = std::move(frame);
  // 0: at the display's refresh (requestAnimationFrame); false: main returns.
  emscripten_set_main_loop(callBrowserFrame, 0, false);
}

std::shared_ptr<AnalyticsSink> createLocalStorageAnalytics() { return std::make_shared<LocalStorageAnalytics>(); }

}  // namespace platform
