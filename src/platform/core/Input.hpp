// Input state of one frame, as the backend (or a script) fed it: pointer
// buttons, pointer position, touches, keys, typed characters, named axes and
// the on-screen keyboard.
//
// Screen positions are pixels with the origin at the lower left. On touch
// screens the first finger is pointer button 0 and its position the pointer
// position; further fingers are touches 1, 2, ... . A button pressed and
// released within one frame reports both "down" and "up" and is not held.
#pragma once

#include "platform/math/Math.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Key : uint8_t {
  None, Escape, Delete, Return, Backspace, Tab, Space,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  A, D, S, W,
  Count
};

// Name used by scripts and logs ("Escape", "Delete", "Return", "Backspace",
// "0".."9", "Up", "Down", "Left", "Right", ...); Key::None for an unknown name.
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
};

struct ScreenKeyboardRequest {
  std::string text;
  bool autocorrection = false;
  bool multiline = false;
  bool secure = false;
  bool alert = false;
  std::string placeholder;
};

// The on-screen keyboard of a touch device. While active, typed characters
// edit `text`; Return finishes it (status Done).
struct ScreenKeyboard {
  enum class Status { Visible, Done, Canceled, LostFocus };
  std::string text;
  Status status = Status::Done;
  bool active = false;
  ScreenKeyboardRequest request;
};

class Input {
 public:
  static constexpr int kButtonCount = 3;
  // "Mouse X" and "Mouse Y" report pointer motion in pixels times this factor.
  static constexpr float kMouseAxisSensitivity = 0.1f;
  // One notch of a mouse wheel adds this much to the "Mouse ScrollWheel" axis.
  static constexpr float kWheelAxisPerNotch = 0.1f;

  // Queries.
  bool getMouseButtonDown(int button) const { return valid(button) && m_buttons[button].down; }
  bool getMouseButton(int button) const { return valid(button) && m_buttons[button].held; }
  bool getMouseButtonUp(int button) const { return valid(button) && m_buttons[button].up; }
  Vec3 mousePosition() const { return {m_pointer.x, m_pointer.y, 0.0f}; }
  int touchCount() const { return static_cast<int>(m_touches.size()); }
  // Touch `index` (0 = the first finger); a zero touch when out of range.
  Touch touch(int index) const;
  // "Mouse ScrollWheel", "Mouse X", "Mouse Y", "Horizontal", "Vertical"; 0 for other names.
  float getAxis(std::string_view name) const;
  bool getKeyDown(Key key) const { return m_keys[index(key)].down; }
  bool getKey(Key key) const { return m_keys[index(key)].held; }
  bool getKeyUp(Key key) const { return m_keys[index(key)].up; }
  // Characters typed this frame; backspace is "\b", Return is "\n".
  const std::string& inputString() const { return m_typed; }
  bool touchSupported() const { return m_touchSupported; }

  // Opens (or reopens) the on-screen keyboard; the handle stays valid for the
  // application's life.
  ScreenKeyboard& openScreenKeyboard(ScreenKeyboardRequest request);
  ScreenKeyboard& screenKeyboard() { return m_keyboard; }
  const ScreenKeyboard& screenKeyboard() const { return m_keyboard; }
  // True once after the keyboard was opened (the backend shows its text input).
  bool takeKeyboardOpened();

  // Feeding, by the backend or a script, before the frame that reads it.
  // endFrame (called by the Application after each frame) clears the edges,
  // wheel, motion and typed text that the frame consumed.
  void endFrame();
  void pressButton(int button);
  void releaseButton(int button);
  void setPointer(Vec2 position);
  void addWheel(float amount) { m_wheel += amount; }
  void pressKey(Key key);
  void releaseKey(Key key);
  // Appends typed characters (and edits the on-screen keyboard while it is active).
  void addText(std::string_view text);
  // Sets finger `fingerId` (0 = first) at a position; the first finger also
  // drives pointer button 0 and the pointer position.
  void setTouch(int fingerId, Vec2 position);
  void removeTouch(int fingerId);
  void setTouchSupported(bool supported) { m_touchSupported = supported; }
  void releaseAll();  // e.g. when the window loses focus

 private:
  struct Edge {
    bool down = false;
    bool held = false;
    bool up = false;
  };
  static bool valid(int button) { return button >= 0 && button < kButtonCount; }
  static size_t index(Key key) { return static_cast<size_t>(key); }

  std::array<Edge, kButtonCount> m_buttons{};
  std::array<Edge, static_cast<size_t>(Key::Count)> m_keys{};
  Vec2 m_pointer{0.0f};
  Vec2 m_pointerAtFrameStart{0.0f};
  float m_wheel = 0.0f;
  std::vector<Touch> m_touches;
  std::string m_typed;
  bool m_touchSupported = false;
  ScreenKeyboard m_keyboard;
  bool m_keyboardOpened = false;
};

}  // namespace platform
