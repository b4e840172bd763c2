// Event translation: coordinates, buttons, wheel, keys, text, fingers, window.
#include "platform/sdl/SdlInput.hpp"

#include <algorithm>

namespace platform::sdl {

namespace {

// Window units (y down) to drawable pixels (y up), pixel centre to pixel centre.
Vec2 mouseToDrawable(int x, int y, const Geometry& g) {
  // A window size of zero is raised to 1 here, so the division cannot give infinity.
  const float sx = static_cast<float>(g.drawable.x) / static_cast<float>(std::max(g.window.x, 1));
  const float sy = static_cast<float>(g.drawable.y) / static_cast<float>(std::max(g.window.y, 1));
  // Adding half a unit before scaling and taking half a pixel off afterwards maps centres to
  // centres. With an 800 x 600 window on 1600 x 1200 pixels, the top-left unit (0, 0) becomes
  // (0.5, 1198.5) and the bottom-left (0, 599) becomes (0.5, 0.5); at equal sizes they are (0,
  // 599) and (0, 0).
  return {(static_cast<float>(x) + 0.5f) * sx - 0.5f, (static_cast<float>(g.window.y - y) - 0.5f) * sy - 0.5f};
}

Vec2 fingerToDrawable(float x, float y, const Geometry& g) {
  // Fractions need no half-pixel shift: y = 0.25 on a drawable 1200 pixels high gives 0.75 * 1200
  // = 900.
  return {x * static_cast<float>(g.drawable.x), (1.0f - y) * static_cast<float>(g.drawable.y)};
}

// SDL numbers left, middle, right as 1, 2, 3, so right and middle swap places here and a plain
// subtraction would not do. Extra buttons give -1, which the caller drops.
int buttonIndex(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Resuming presses nothing again: a key held across the pause counts as up until a fresh press
// arrives.
void pause(bool paused, Input& input, BackendEvents& events) {
  if (paused) input.releaseAll();
  events.paused = paused;
}

}  // namespace

Key keyForScancode(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_SPACE: return Key::Space;
    // Zero needs its own case because SDL places it after 9, outside the ranges tested below.
    case SDL_SCANCODE_0:
    case SDL_SCANCODE_KP_0: return Key::Alpha0;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    default: break;
  }
  // SDL numbers 1..9 consecutively, on the main row and on the keypad.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    // This needs Alpha1 to Alpha9 to be consecutive in Key: scancode 4 lies 3 above scancode 1 and
    // so lands on Alpha1 + 3.
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (scancode - SDL_SCANCODE_1));
  }
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (scancode - SDL_SCANCODE_KP_1));
  }
  return Key::None;
}

int EventTranslator::findFinger(SDL_FingerID finger) const {
  for (int i = 0; i < kMaxFingers; ++i) {
    // The flag is tested along with the id because a lifted finger leaves its old id in m_fingers.
    if (m_down[static_cast<size_t>(i)] && m_fingers[static_cast<size_t>(i)] == finger) return i;
  }
  return -1;
}

// Handles one event at a time, in the order they arrive. Fields of `events` are written only by
// the events that concern them, so `paused` keeps its earlier value otherwise, and after a loss
// and a regain of focus in one poll the last one counts, though the held input has been released.
void EventTranslator::translate(const SDL_Event& event, const Geometry& geometry, Input& input,
                                BackendEvents& events) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      input.setPointer(mouseToDrawable(event.motion.x, event.motion.y, geometry));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      const int button = buttonIndex(event.button.button);
      if (button < 0) return;
      // The pointer moves before the button changes, so the press or release belongs to the place
      // of this event even when no motion event came first.
      input.setPointer(mouseToDrawable(event.button.x, event.button.y, geometry));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        input.pressButton(button);
      } else {
        input.releaseButton(button);
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      // preciseY carries fractions of a notch from smooth wheels and touchpads, so half a notch
      // adds 0.05.
      float notches = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      input.addWheel(0.1f * notches);
      return;
    }
    case SDL_KEYDOWN: {
      const Key key = keyForScancode(event.key.keysym.scancode);
      if (key == Key::None) return;
      // Repeats stop here, so holding a key calls pressKey once; of the mapped keys only Backspace
      // passes its repeats on, as text.
      if (event.key.repeat) {
        if (key == Key::Backspace) input.addText("\b");
        return;
      }
      input.pressKey(key);
      return;
    }
    case SDL_KEYUP: {
      const Key key = keyForScancode(event.key.keysym.scancode);
      if (key != Key::None) input.releaseKey(key);
      return;
    }
    case SDL_TEXTINPUT:
      input.addText(event.text.text);
      return;
    case SDL_FINGERDOWN: {
      // A second "down" for a finger already tracked would otherwise take another slot, and one
      // "up" would free only the first.
      if (findFinger(event.tfinger.fingerId) >= 0) return;
      // With touches 0, 1 and 2 down, lifting 1 frees its slot, and the next finger becomes touch
      // 1 while 0 and 2 keep their numbers.
      const auto free = std::find(m_down.begin(), m_down.end(), false);
      if (free == m_down.end()) return;  // more fingers than anyone uses
      const auto index = static_cast<size_t>(free - m_down.begin());
      m_down[index] = true;
      m_fingers[index] = event.tfinger.fingerId;
      input.setTouch(static_cast<int>(index), fingerToDrawable(event.tfinger.x, event.tfinger.y, geometry));
      return;
    }
    case SDL_FINGERMOTION: {
      const int index = findFinger(event.tfinger.fingerId);
      // A finger that found no slot is unknown here, so its motion, like its "up" below, is
      // ignored.
      if (index >= 0) input.setTouch(index, fingerToDrawable(event.tfinger.x, event.tfinger.y, geometry));
      return;
    }
    case SDL_FINGERUP: {
      const int index = findFinger(event.tfinger.fingerId);
      if (index < 0) return;
      m_down[static_cast<size_t>(index)] = false;
      input.removeTouch(index);
      return;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: pause(true, input, events); return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: pause(false, input, events); return;
        case SDL_WINDOWEVENT_CLOSE: events.quitRequested = true; return;
        default: return;
      }
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: pause(true, input, events); return;
    case SDL_APP_DIDENTERFOREGROUND: pause(false, input, events); return;
    case SDL_APP_TERMINATING:
    case SDL_QUIT: events.quitRequested = true; return;
    default: return;
  }
}

}  // namespace platform::sdl
