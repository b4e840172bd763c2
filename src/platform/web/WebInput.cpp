// The page's listeners, and their events into the runtime's Input.
#include "platform/web/WebInput.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

namespace platform::web {

namespace {

using Kind = EventQueue::Kind;

// The queue that the hidden text field's typing goes to (one page, one queue).
EventQueue* g_textQueue = nullptr;

// Pairs a KeyboardEvent `code` with a runtime key. The code names the key's place on the keyboard,
// so "KeyW" is the same physical key on any layout.
struct CodeKey {
  const char* code;
  Key key;
};

// Two codes may share a key, as Enter and NumpadEnter do; the game cannot tell them apart, and
// letting go of either sends a key-up for Return. Digits are not listed, since keyForCode works
// them out.
constexpr CodeKey kCodeKeys[] = {
    {"Escape", Key::Escape},       {"Delete", Key::Delete},        {"Enter", Key::Return},
    {"NumpadEnter", Key::Return},  {"Backspace", Key::Backspace},  {"Tab", Key::Tab},
    {"Space", Key::Space},         {"ArrowUp", Key::UpArrow},      {"ArrowDown", Key::DownArrow},
    {"ArrowLeft", Key::LeftArrow}, {"ArrowRight", Key::RightArrow}, {"KeyW", Key::W},
    {"KeyA", Key::A},              {"KeyS", Key::S},               {"KeyD", Key::D},
};

// The DOM counts the middle button as 1 and the right as 2, and the runtime has them the other way
// round. Other buttons give -1, which onMouse drops.
int buttonIndex(unsigned short button) {
  switch (button) {
    case 0: return 0;  // left
    case 1: return 2;  // middle
    case 2: return 1;  // right
    default: return -1;
  }
}

// One code point of printable text: what a key types (its `key` is "a", "é",
// "?"), as opposed to a named key ("Enter", "Shift").
bool isTypedCharacter(const char* key) {
  // Read as unsigned, because where char is signed the lead byte of "é" would be negative and fail
  // the test below. An empty string starts with its 0 terminator and is refused there too.
  const auto first = static_cast<unsigned char>(key[0]);
  if (first < 0x20 || first == 0x7f) return false;
  // The lead byte tells how long one UTF-8 code point is. "é" is C3 A9: C3 gives 2 and the string
  // has 2 bytes, so it is text. "Enter" starts with a one-byte letter but has 5 bytes, so it is a
  // named key.
  const size_t length = first < 0x80 ? 1 : first < 0xe0 ? 2 : first < 0xf0 ? 3 : 4;
  return std::strlen(key) == length;
}

// Serves press, move and release. The event starts as a Move, and only the two button types change
// its kind.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* queue) {
  EventQueue::Event event(Kind::Move);
  // clientX and clientY count from the corner of the browser's viewport, so they are canvas
  // positions as long as the canvas starts at that corner.
  event.position = {static_cast<double>(e->clientX), static_cast<double>(e->clientY)};
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
    event.code = buttonIndex(e->button);
    if (event.code < 0) return EM_FALSE;
    event.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Kind::Press : Kind::Release;
  }
  static_cast<EventQueue*>(queue)->push(std::move(event));
  // EM_TRUE suppresses the browser's default action. For a press that is text selection and a
  // change of focus, which could take the focus from the hidden text field.
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* queue) {
  // Pixels (a notch is 100), lines (3) or pages; up, away from the user, is positive.
  const double perNotch = e->deltaMode == DOM_DELTA_PIXEL ? 100.0 : e->deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
  EventQueue::Event event(Kind::Wheel);
  // The DOM counts scrolling down as positive, hence the minus: a deltaY of -100 pixels gives +1
  // notch, and 6 lines give -2.
  event.amount = static_cast<float>(-e->deltaY / perNotch);
  static_cast<EventQueue*>(queue)->push(std::move(event));
  return EM_TRUE;  // the page itself never scrolls
}

// One keydown can queue two events, the key and then the character it types: W queues KeyDown for
// Key::W and Text "w". When the key is held, the repeats queue KeyRepeat and the text again.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* queue) {
  auto* events = static_cast<EventQueue*>(queue);
  const Key key = keyForCode(e->code);
  if (type == EMSCRIPTEN_EVENT_KEYUP) {
    if (key != Key::None) events->push(EventQueue::Event(Kind::KeyUp, static_cast<int>(key)));
    return EM_FALSE;
  }
  bool handled = false;
  if (key != Key::None) {
    events->push({e->repeat ? Kind::KeyRepeat : Kind::KeyDown, static_cast<int>(key)});
    // Backspace and Tab would otherwise move the browser's focus or history.
    handled = key == Key::Backspace || key == Key::Tab || key == Key::Space;
  }
  // Shortcuts such as Ctrl+C type nothing, so no text is queued and the browser may act on them.
  // The key event above is queued all the same.
  if (!e->ctrlKey && !e->metaKey && !e->altKey && isTypedCharacter(e->key)) {
    EventQueue::Event text(Kind::Text);
    text.text = e->key;
    events->push(std::move(text));
    // Typed here, so not a second time into the hidden text field.
    handled = true;
  }
  return handled ? EM_TRUE : EM_FALSE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* queue) {
  auto* events = static_cast<EventQueue*>(queue);
  const Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Kind::FingerDown
                    : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Kind::FingerMove
                                                         : Kind::FingerUp;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& point = e->touches[i];
    // The list also holds fingers that this event is not about. Without the test, lifting one
    // finger would queue FingerUp for all of them.
    if (!point.isChanged) continue;
    // The identifier is the browser's own number and may be large; deliver maps it to an index
    // below kMaxFingers.
    EventQueue::Event event(kind, static_cast<int>(point.identifier));
    event.position = {static_cast<double>(point.clientX), static_cast<double>(point.clientY)};
    events->push(std::move(event));
  }
  // No page scrolling or zooming, and no mouse events made up from the touch.
  return EM_TRUE;
}

// Leaving a tab can raise both a blur and a visibility change. Both end in the same paused flag,
// so a second Pause does no harm, and the last event delivered decides.
EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* queue) {
  static_cast<EventQueue*>(queue)->push({type == EMSCRIPTEN_EVENT_BLUR ? Kind::Pause : Kind::Resume});
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* queue) {
  static_cast<EventQueue*>(queue)->push({e->hidden ? Kind::Pause : Kind::Resume});
  return EM_FALSE;
}

// What a phone's keyboard types into the hidden text field; the field is
// emptied after each input so it never holds more than the last keystroke.
EM_JS(void, listenToTextField, (), {
  const field = document.getElementById("keyboard");
  if (!field || field.accretionListening) return;
  field.accretionListening = true;
  field.addEventListener("input", (e) => {
    const typed = e.inputType === "deleteContentBackward" ? "\b" : (e.data || field.value || "");
    field.value = "";
    if (typed.length > 0) ccall("accretionTypedText", null, ["string"], [typed]);
  });
});

}  // namespace

// Looks in the table first, then tries the digits. An unknown code gives Key::None, for which
// onKey queues no key event.
Key keyForCode(std::string_view code) {
  for (const CodeKey& entry : kCodeKeys) {
    if (code == entry.code) return entry.key;
  }
  // "Digit0".."Digit9" and "Numpad0".."Numpad9".
  for (const std::string_view prefix : {std::string_view("Digit"), std::string_view("Numpad")}) {
    // The length test lets through a prefix and exactly one more character: "Numpad7" passes,
    // "NumpadAdd" does not.
    if (code.size() == prefix.size() + 1 && code.starts_with(prefix)) {
      const char digit = code.back();
      if (digit == '0') return Key::Alpha0;
      // Relies on Alpha1 to Alpha9 having consecutive values: '7' gives Alpha1 + 6. Alpha0 is
      // handled apart, so it may stand anywhere in the enum.
      if (digit >= '1' && digit <= '9') return static_cast<Key>(static_cast<int>(Key::Alpha1) + (digit - '1'));
    }
  }
  return Key::None;
}

// Gives the browser this object's address, so the queue must stay where it is until unlisten is
// called with the same target.
void EventQueue::listen(const char* target) {
  setListeners(target, true);
  g_textQueue = this;
  // The field's listener is added once per page and stays after unlisten; accretionTypedText drops
  // the text while there is no queue.
  listenToTextField();
}

void EventQueue::unlisten(const char* target) {
  setListeners(target, false);
  // Cleared only by its owner, so a queue that has started listening since then keeps its text.
  if (g_textQueue == this) g_textQueue = nullptr;
}

// A null callback removes a listener. Adding and removing share one list of calls, so a listener
// added here is also taken off by unlisten.
void EventQueue::setListeners(const char* target, bool on) {
  void* queue = on ? this : nullptr;
  const auto mouse = on ? onMouse : nullptr;
  const auto touch = on ? onTouch : nullptr;
  const auto key = on ? onKey : nullptr;
  const auto focus = on ? onFocus : nullptr;
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_mousedown_callback(target, queue, EM_TRUE, mouse);
  // Moves and releases outside the canvas still count: a drag may leave it.
  emscripten_set_mousemove_callback(window, queue, EM_TRUE, mouse);
  emscripten_set_mouseup_callback(window, queue, EM_TRUE, mouse);
  emscripten_set_wheel_callback(target, queue, EM_TRUE, on ? onWheel : nullptr);
  // Keys are heard on the window, so the canvas does not need the focus.
  emscripten_set_keydown_callback(window, queue, EM_TRUE, key);
  emscripten_set_keyup_callback(window, queue, EM_TRUE, key);
  emscripten_set_touchstart_callback(target, queue, EM_TRUE, touch);
  emscripten_set_touchmove_callback(target, queue, EM_TRUE, touch);
  emscripten_set_touchend_callback(target, queue, EM_TRUE, touch);
  emscripten_set_touchcancel_callback(target, queue, EM_TRUE, touch);
  emscripten_set_blur_callback(window, queue, EM_TRUE, focus);
  emscripten_set_focus_callback(window, queue, EM_TRUE, focus);
  emscripten_set_visibilitychange_callback(queue, EM_TRUE, on ? onVisibility : nullptr);
}

// Scales and flips y. On a canvas 600 CSS pixels high at ratio 2, the point (50, 100) becomes
// (100, 1000). Nothing is clamped, so a drag outside the canvas gives values beyond its edges.
Vec2 EventQueue::toDrawable(glm::dvec2 css) const {
  const double ratio = m_geometry.pixelRatio;
  return {static_cast<float>(css.x * ratio), static_cast<float>((m_geometry.css.y - css.y) * ratio)};
}

int EventQueue::findFinger(int identifier) const {
  for (int i = 0; i < kMaxFingers; ++i) {
    // A lifted finger's identifier stays in m_fingers, and unused slots hold 0, which is also a
    // valid identifier. Only m_down tells whether the entry counts.
    if (m_down[static_cast<size_t>(i)] && m_fingers[static_cast<size_t>(i)] == identifier) return i;
  }
  return -1;
}

// Positions are converted with the geometry of this poll, not that of the moment the event came.
// Nothing may push during the loop, since a growing vector would invalidate `event`; the browser
// runs its listeners only between frames.
void EventQueue::deliver(Input& input, BackendEvents& events) {
  for (const Event& event : m_queue) {
    switch (event.kind) {
      case Kind::Move: input.setPointer(toDrawable(event.position)); break;
      case Kind::Press:
        input.setPointer(toDrawable(event.position));
        input.pressButton(event.code);
        break;
      case Kind::Release:
        input.setPointer(toDrawable(event.position));
        input.releaseButton(event.code);
        break;
      case Kind::Wheel: input.addWheel(0.1f * event.amount); break;
      case Kind::KeyDown: input.pressKey(static_cast<Key>(event.code)); break;
      case Kind::KeyRepeat:
        // Repeats of other keys are dropped here. Held letters still repeat, because onKey queues
        // their text each time.
        if (static_cast<Key>(event.code) == Key::Backspace) input.addText("\b");
        break;
      case Kind::KeyUp: input.releaseKey(static_cast<Key>(event.code)); break;
      case Kind::Text: input.addText(event.text); break;
      case Kind::FingerDown: {
        // A second start for a finger already held is ignored, so one finger never takes two
        // slots.
        if (findFinger(event.code) >= 0) break;
        // The lowest free slot wins: with fingers 0 and 1 down, lifting 0 makes the next finger 0
        // again, while the other stays 1.
        const auto free = std::find(m_down.begin(), m_down.end(), false);
        if (free == m_down.end()) break;  // more fingers than anyone uses
        const auto index = static_cast<size_t>(free - m_down.begin());
        m_down[index] = true;
        m_fingers[index] = event.code;
        input.setTouch(static_cast<int>(index), toDrawable(event.position));
        break;
      }
      case Kind::FingerMove: {
        const int index = findFinger(event.code);
        // Moves and lifts of a finger that found no free slot are ignored, since findFinger gives
        // -1.
        if (index >= 0) input.setTouch(index, toDrawable(event.position));
        break;
      }
      case Kind::FingerUp: {
        const int index = findFinger(event.code);
        if (index < 0) break;
        m_down[static_cast<size_t>(index)] = false;
        input.removeTouch(index);
        break;
      }
      case Kind::Pause:
        // Key and button releases that happen while the page has no focus may never arrive, so
        // whatever is held is let go now.
        input.releaseAll();
        events.paused = true;
        break;
      case Kind::Resume: events.paused = false; break;
    }
  }
  m_queue.clear();
}

}  // namespace platform::web

// The page calls this by name through ccall, so it needs C linkage and must be kept by the linker.
// The pointer is valid only during the call, hence the copy into the event. A deletion arrives as
// "\b", the same text that a held Backspace gives.
extern "C" EMSCRIPTEN_KEEPALIVE void accretionTypedText(const char* text) {
  if (!platform::web::g_textQueue) return;
  platform::web::EventQueue::Event event(platform::web::EventQueue::Kind::Text);
  event.text = text;
  platform::web::g_textQueue->push(std::move(event));
}
