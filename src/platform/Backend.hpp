// The narrow interface between the runtime and a window system (or none):
// clock, input events, drawing, screenshots, screen facts, opening addresses.
// The headless backend serves tests and scripted runs; the SDL backend serves
// the real window. A call a backend cannot serve returns its documented default.
#pragma once

#include "platform/Math.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Application;
class Input;

// What happened to the window during one poll.
struct BackendEvents {
  bool quitRequested = false;
  std::optional<bool> paused;  // true: sent to the background; false: back
};

class Backend {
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
  // Hands an address to the system's browser (never through a shell); false when it could not.
  virtual bool openUrl(const std::string& url) = 0;
  // Screen (drawable) size in pixels.
  virtual glm::ivec2 screenSize() const = 0;
  virtual bool isTouchDevice() const = 0;
  // Drawable pixels per window point (2 on a "retina" screen); 1 by default.
  virtual float pixelsPerPoint() const { return 1.0f; }
  virtual bool supportsImageEffects() const = 0;
};

}  // namespace platform
