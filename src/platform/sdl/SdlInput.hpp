// SDL events into the runtime's Input and window events.
//
// Positions: SDL gives the mouse in window units with y down and fingers as
// fractions of the window; the runtime wants drawable pixels with the origin
// at the lower left (window units and pixels differ on high-density screens).
// Buttons: left, right, middle are 0, 1, 2. Wheel: one notch adds 0.1 to
// "Mouse ScrollWheel", positive when turned up (away from the user), whatever
// the device's "natural scrolling". Keys go by scancode, i.e. by position,
// so W A S D stay under the same fingers on every layout; keypad digits and
// Enter count as the main ones. Held Backspace repeats as typed "\b".
// Touches: the first finger down becomes touch 0 (pointer button 0 and the
// pointer position, see Input::setTouch), the next ones 1, 2, ...; a finger
// keeps its index until lifted, and a new finger takes the lowest free one.
// The mouse events SDL synthesises from touches are ignored, so the first
// finger is not counted twice.
// Window: focus lost, minimised or sent to the background pauses (releasing
// everything held, whose "up" would otherwise never come); focus regained,
// restored or back in the foreground resumes; the close button and the
// system's quit end the run.
#pragma once

#include "platform/Backend.hpp"
#include "platform/core/Input.hpp"
#include "platform/math/Math.hpp"

#include <SDL2/SDL.h>

#include <array>

namespace platform::sdl {

// Sizes the positions are converted with, refreshed before each poll.
struct Geometry {
  glm::ivec2 window{1};    // window units
  glm::ivec2 drawable{1};  // pixels
};

// The runtime key at a scancode, or Key::None.
Key keyForScancode(SDL_Scancode scancode);

class EventTranslator {
 public:
  static constexpr int kMaxFingers = 10;

  void translate(const SDL_Event& event, const Geometry& geometry, Input& input, BackendEvents& events);

 private:
  // Index of a finger that is down, or -1.
  int findFinger(SDL_FingerID finger) const;

  std::array<SDL_FingerID, kMaxFingers> m_fingers{};
  std::array<bool, kMaxFingers> m_down{};
};

}  // namespace platform::sdl
