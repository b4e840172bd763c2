// What the objects of a run may ask of the screen they are shown on: its
// size, whether it is touched, its density, and handing an address to the
// system's browser. The backends answer; a run without a window answers with
// its fixed screen.
#pragma once

#include "platform/math/Math.hpp"

#include <string>

namespace platform {

class Display {
 public:
  virtual ~Display() = default;

  // Screen (drawable) size in pixels.
  virtual glm::ivec2 screenSize() const = 0;
  virtual bool isTouchDevice() const = 0;
  // Drawable pixels per window point (2 on a "retina" screen); 1 by default.
  virtual float pixelsPerPoint() const { return 1.0f; }
  virtual bool supportsImageEffects() const = 0;
  // Hands an address to the system's browser (never through a shell); false when it could not.
  virtual bool openUrl(const std::string& url) = 0;
};

}  // namespace platform
