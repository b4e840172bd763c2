// What the objects of a run may ask of the screen they are shown on: its
// size, whether it is touched, its density, handing an address to the
// system's browser, and keeping the files the run wrote. The backends answer;
// a run without a window answers with its fixed screen.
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
  // Makes the files written so far outlast the session. Files on a disk
  // already do; a page's files live in memory until it copies them out to
  // the browser's storage, which this starts (in the background).
  virtual void keepWrittenFiles() {}
};

}  // namespace platform
