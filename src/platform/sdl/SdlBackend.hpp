// The window backend: a resizable, high-density aware SDL2 window with an
// OpenGL 3.3 core context (vertical sync on), real mouse, keyboard and touch
// input, a wall clock, PNG screenshots of the last presented frame and the
// system browser for addresses.
//
// screenSize() is the drawable size in pixels (larger than the window size on
// high-density screens); input positions are in the same pixels, origin at
// the lower left. The clock reports real seconds between frames, at most
// 0.25 s (a frame after a stall, or the very first, counts as at most that);
// with --fixed-step it reports --dt for every frame instead, so game time
// advances exactly as in a headless run however fast the frames are drawn.
// isTouchDevice() holds when SDL sees a touch device or the run was started
// with --touch. Text input stays on while the window is open, so hardware
// keyboards type; where the system has an on-screen keyboard, it is shown
// when the game opens its ScreenKeyboard and hidden once that is done.
//
// A window is only made on a real display: without one (SDL falling back to
// its offscreen or dummy driver without being asked to through
// SDL_VIDEODRIVER), without OpenGL 3.3, or without the interface font,
// creation fails with a message that names what is missing and suggests
// --headless. Asking for SDL_VIDEODRIVER=offscreen explicitly draws into an
// invisible surface, which screenshots still read.
#pragma once

#include "platform/Backend.hpp"
#include "platform/RunOptions.hpp"

#include <memory>
#include <string>

namespace platform {

// The window backend, or nullptr with `error` set to a one-line reason.
std::unique_ptr<Backend> createSdlBackend(const RunOptions& options, std::string& error);

}  // namespace platform
