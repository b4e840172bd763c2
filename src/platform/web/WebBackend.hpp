// The browser backend: the page's canvas with a WebGL2 context, drawn by the
// shared OpenGL renderer, and the page's events through Emscripten's html5.h.
//
// screenSize() is the canvas in device pixels: its CSS size times the
// device-pixel ratio, followed at every poll, so the drawing stays sharp and
// fills the canvas as the page resizes or the phone turns. Input positions
// are in the same pixels, origin at the lower left. Mouse buttons, the wheel
// (one notch, 100 CSS pixels, adds 0.1 to "Mouse ScrollWheel"), keys by
// their position (the `code` of the event) and typed text as in the SDL
// backend. Touches: every finger on the canvas, numbered from 0 like SDL's;
// the page's own scrolling and zooming, and the mouse events a browser makes
// up from touches, are suppressed. A hidden text field in the page takes the
// focus while the game's on-screen keyboard is open, so a phone shows its
// keyboard; what is typed there reaches the game as text. A hidden page
// (another tab, the phone locked) or a window that lost the focus pauses;
// coming back resumes. Addresses open in a new tab. Written files are kept
// by copying the browser storage folder below out to IndexedDB.
//
// The clock reports real seconds between frames, at most 0.25 s (or the
// fixed step with --fixed-step).
#pragma once

#include "platform/Backend.hpp"
#include "platform/RunOptions.hpp"
#include "platform/core/Analytics.hpp"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// The backend on the page's canvas "#canvas", or nullptr with `error` set
// (no WebGL2, no font). Its shaders are still compiling (in the browser's
// GPU process): finishWebBackend() waits for them, and must come before the
// first frame; the work done in between is the time they take for free.
std::unique_ptr<Backend> createWebBackend(const RunOptions& options, std::string& error);
// False with `error` set when the drawing cannot start. `webBackend` is one
// that createWebBackend() made.
bool finishWebBackend(Backend& webBackend, std::string& error);

// A folder the page keeps in the browser's storage (IndexedDB) between
// visits: web/index.html reads it back before main, and writes it out when
// asked and whenever the page is hidden. It holds the looks' cache and the
// user's data (XDG_DATA_HOME: the saves).
inline constexpr const char* kBrowserStorageFolder = "/storage";
inline constexpr const char* kBrowserDataHome = "/storage/data";
// Writes that folder out to the browser's storage, in the background.
void writeBrowserStorage();

// False under node, where the same build runs headless.
bool runningInBrowser();

// Calls `frame` at every display refresh until it returns false. Returns at
// once: the browser makes the calls.
void runBrowserFrames(std::function<bool()> frame);

// Usage events as JSON lines in the browser's local storage (key
// "accretion.analytics", the newest 500 lines); nothing leaves the device.
std::shared_ptr<AnalyticsSink> createLocalStorageAnalytics();

}  // namespace platform
