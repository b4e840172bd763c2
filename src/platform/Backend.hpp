// The narrow interface between the runtime and a window system (or none):
// clock, input events, drawing, screenshots, screen facts, opening addresses.
// The headless backend serves tests and scripted runs; the SDL backend serves
// the real window. A call a backend cannot serve returns its documented default.
#pragma once

#include "platform/core/Display.hpp"
#include "platform/math/Math.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Application;
class Input;

// What drawing one frame cost: draw calls issued, fragments the driver ran
// the fragment shader for (-1 when it cannot count them), and the screen's
// pixels for comparison.
struct DrawCost {
  int drawCalls = 0;
  int64_t fragments = -1;
  int64_t screenPixels = 0;
};

// What happened to the window during one poll.
struct BackendEvents {
  bool quitRequested = false;
  std::optional<bool> paused;  // true: sent to the background; false: back
};

class Backend : public Display {
 public:
  virtual ~Backend() = default;

  virtual std::string_view name() const = 0;
  // Real seconds since the previous call (the headless backend: its fixed step).
  virtual double advanceClock() = 0;
  // Feeds this frame's input events into `input`; reports window events.
  virtual void pollEvents(Input& input, BackendEvents& events) = 0;
  // Draws the loaded scene and presents it.
  virtual void render(Application& app) = 0;
  // Writes the last presented frame as a PNG; false when unsupported or failed.
  virtual bool screenshot(const std::string& path) = 0;
  // The cost of the last frame whose figures the driver has delivered (they
  // lag a frame behind, so that counting never waits for the GPU); nothing
  // where nothing is drawn.
  virtual std::optional<DrawCost> lastDrawCost() const { return std::nullopt; }
};

}  // namespace platform
