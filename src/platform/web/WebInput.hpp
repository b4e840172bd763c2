// The page's events, queued as they come (between frames) and handed to the
// runtime's Input at the next poll.
//
// Positions: the page gives CSS pixels from the top left of the canvas; the
// runtime wants device pixels from the lower left. Fingers keep their index
// from touch start to touch end, a new finger taking the lowest free one, as
// in the SDL backend. Key and text conventions: see WebBackend.hpp.
#pragma once

#include "platform/Backend.hpp"
#include "platform/core/Input.hpp"
#include "platform/math/Math.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

// The canvas as the current frame sees it.
struct Geometry {
  glm::dvec2 css{1.0};  // CSS pixels
  float pixelRatio = 1.0f;
  glm::ivec2 drawable{1};  // device pixels
};

// The runtime key for a KeyboardEvent's `code` ("KeyW", "Digit1", "Numpad1",
// "Enter", ...), or Key::None.
Key keyForCode(std::string_view code);

class EventQueue {
 public:
  static constexpr int kMaxFingers = 10;

  enum class Kind : uint8_t { Move, Press, Release, Wheel, KeyDown, KeyRepeat, KeyUp, Text, FingerDown, FingerMove,
                              FingerUp, Pause, Resume };
  struct Event {
    Event(Kind kind, int code = 0) : kind(kind), code(code) {}
    Kind kind;
    int code;                     // button, key, or finger identifier
    glm::dvec2 position{0.0};     // CSS pixels, y down
    float amount = 0.0f;          // wheel notches
    std::string text;             // typed UTF-8
  };

  // Starts and stops the page's listeners (canvas `target`, the window, the document).
  void listen(const char* target);
  void unlisten(const char* target);

  void push(Event event) { m_queue.push_back(std::move(event)); }
  void setGeometry(const Geometry& geometry) { m_geometry = geometry; }
  const Geometry& geometry() const { return m_geometry; }
  // Hands every queued event to `input` and `events`, oldest first.
  void deliver(Input& input, BackendEvents& events);

 private:
  void setListeners(const char* target, bool on);
  Vec2 toDrawable(glm::dvec2 css) const;
  int findFinger(int identifier) const;

  std::vector<Event> m_queue;  // cleared, not freed: steady frames allocate nothing
  Geometry m_geometry;
  std::array<int, kMaxFingers> m_fingers{};
  std::array<bool, kMaxFingers> m_down{};
};

}  // namespace platform::web
