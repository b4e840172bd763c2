// Input state bookkeeping: edges per frame, axes, touches, typed text.
#include "platform/core/Input.hpp"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Turns fed button, key, pointer, touch and text events into state that the query methods read
// during a frame. Presses and releases set one-frame down and up flags beside a held flag that
// lasts until release. endFrame clears those flags, the wheel and the typed text, so feeding has
// to come before the frame that reads it and endFrame after. Touches go through the pointer and
// button methods, and Backspace and Return through addText, so a finger can act as the mouse and a
// key press can edit the on-screen keyboard's text.
struct KeyNameEntry {
  Key key;
  std::string_view name;
};

constexpr KeyNameEntry kKeyNames[] = {
    {Key::Escape, "Escape"},  {Key::Delete, "Delete"}, {Key::Return, "Return"}, {Key::Backspace, "Backspace"},
    {Key::Tab, "Tab"},        {Key::Space, "Space"},   {Key::Alpha0, "0"},      {Key::Alpha1, "1"},
    {Key::Alpha2, "2"},       {Key::Alpha3, "3"},      {Key::Alpha4, "4"},      {Key::Alpha5, "5"},
    {Key::Alpha6, "6"},       {Key::Alpha7, "7"},      {Key::Alpha8, "8"},      {Key::Alpha9, "9"},
    {Key::UpArrow, "Up"},     {Key::DownArrow, "Down"}, {Key::LeftArrow, "Left"}, {Key::RightArrow, "Right"},
    {Key::A, "A"},            {Key::D, "D"},           {Key::S, "S"},           {Key::W, "W"},
};

}  // namespace

// The match is exact and case-sensitive: "Up" finds UpArrow, "up" gives None.
Key keyFromName(std::string_view name) {
  for (const auto& entry : kKeyNames) {
    if (entry.name == name) return entry.key;
  }
  return Key::None;
}

std::string_view keyName(Key key) {
  for (const auto& entry : kKeyNames) {
    if (entry.key == key) return entry.name;
  }
  return "None";
}

Touch Input::touch(int index) const {
  // The index counts fingers now down in id order and is not the finger id: with fingers 0 and 2
  // down, index 1 returns finger 2.
  if (index < 0 || index >= touchCount()) return {};
  return m_touches[static_cast<size_t>(index)];
}

float Input::getAxis(std::string_view name) const {
  // Opposite directions cancel and alternates do not add up: Left with D gives 0, Left with A
  // gives -1.
  auto keyAxis = [&](Key negative, Key negativeAlt, Key positive, Key positiveAlt) {
    float value = 0.0f;
    if (getKey(positive) || getKey(positiveAlt)) value += 1.0f;
    if (getKey(negative) || getKey(negativeAlt)) value -= 1.0f;
    return value;
  };
  if (name == "Mouse ScrollWheel") return m_wheel;
  // Motion is measured from where the last endFrame left the pointer: moving from x 100 to 130
  // reads 30 * 0.1 = 3.
  if (name == "Mouse X") return (m_pointer.x - m_pointerAtFrameStart.x) * kMouseAxisSensitivity;
  if (name == "Mouse Y") return (m_pointer.y - m_pointerAtFrameStart.y) * kMouseAxisSensitivity;
  if (name == "Horizontal") return keyAxis(Key::LeftArrow, Key::A, Key::RightArrow, Key::D);
  if (name == "Vertical") return keyAxis(Key::DownArrow, Key::S, Key::UpArrow, Key::W);
  return 0.0f;
}

ScreenKeyboard& Input::openScreenKeyboard(ScreenKeyboardRequest request) {
  // Copied before the move on the next line, which may leave request.text without its contents.
  m_keyboard.text = request.text;
  m_keyboard.request = std::move(request);
  m_keyboard.status = ScreenKeyboard::Status::Visible;
  m_keyboard.active = true;
  m_keyboardOpened = true;
  return m_keyboard;
}

bool Input::takeKeyboardOpened() { return std::exchange(m_keyboardOpened, false); }

void Input::endFrame() {
  for (Edge& edge : m_buttons) edge.down = edge.up = false;
  for (Edge& edge : m_keys) edge.down = edge.up = false;
  m_wheel = 0.0f;
  m_typed.clear();
  // Without this the mouse axes would go on reporting old motion while the pointer rests.
  m_pointerAtFrameStart = m_pointer;
}

void Input::pressButton(int button) {
  if (!valid(button)) return;
  Edge& edge = m_buttons[static_cast<size_t>(button)];
  // A repeated press while held raises no second down edge; setTouch relies on this, as it presses
  // on every move.
  if (edge.held) return;
  edge.down = true;
  edge.held = true;
}

void Input::releaseButton(int button) {
  if (!valid(button)) return;
  Edge& edge = m_buttons[static_cast<size_t>(button)];
  // A release without a press before it leaves no up edge.
  if (!edge.held) return;
  edge.up = true;
  edge.held = false;
}

void Input::setPointer(Vec2 position) { m_pointer = position; }

void Input::pressKey(Key key) {
  Edge& edge = m_keys[index(key)];
  // Returning here also keeps a repeated press from typing another "\b" or "\n" below.
  if (edge.held) return;
  edge.down = edge.held = true;
  // Unity-style typed text carries the editing keys as characters, which is
  // what text fields read; the on-screen keyboard finishes on Return.
  if (key == Key::Backspace) addText("\b");
  if (key == Key::Return) addText("\n");
}

void Input::releaseKey(Key key) {
  Edge& edge = m_keys[index(key)];
  if (!edge.held) return;
  edge.up = true;
  edge.held = false;
}

void Input::addText(std::string_view text) {
  m_typed.append(text);
  if (!m_keyboard.active) return;
  for (char c : text) {
    if (c == '\b') {
      if (!m_keyboard.text.empty()) m_keyboard.text.pop_back();
    } else if (c == '\n' || c == '\r') {
      m_keyboard.status = ScreenKeyboard::Status::Done;
      m_keyboard.active = false;
      // The rest of the text no longer reaches the keyboard, though m_typed already has it:
      // "ab\ncd" adds only "ab" to the keyboard's text.
      return;
    } else {
      m_keyboard.text.push_back(c);
    }
  }
}

void Input::setTouch(int fingerId, Vec2 position) {
  auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == m_touches.end()) {
    m_touches.push_back({fingerId, position});
    // Keeps touch() indices in finger order, whatever order the fingers landed in.
    std::sort(m_touches.begin(), m_touches.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
  } else {
    it->position = position;
  }
  if (fingerId == 0) {
    setPointer(position);
    pressButton(0);
  }
}

void Input::removeTouch(int fingerId) {
  std::erase_if(m_touches, [&](const Touch& t) { return t.fingerId == fingerId; });
  if (fingerId == 0) releaseButton(0);
}

// Goes through the release methods, so whatever was held reports an up edge until the next
// endFrame.
void Input::releaseAll() {
  for (int button = 0; button < kButtonCount; ++button) releaseButton(button);
  for (size_t key = 0; key < m_keys.size(); ++key) releaseKey(static_cast<Key>(key));
  while (!m_touches.empty()) removeTouch(m_touches.back().fingerId);
}

}  // namespace platform
