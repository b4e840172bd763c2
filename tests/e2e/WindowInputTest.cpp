// SDL events as the runtime's input: pixel positions with the origin at the
// lower left (on normal and high-density windows), buttons, wheel, keys,
// typed text, fingers with stable indices, and window events. The events are
// made by hand, so no display is needed.
#include "platform/core/Input.hpp"
#include "platform/sdl/SdlInput.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace platform::sdl {
namespace {

// The first pair is the window size in SDL's units, the second its size in pixels. Events carry
// units, while Input is checked in pixels.
constexpr Geometry kPlain{{1280, 720}, {1280, 720}};
constexpr Geometry kDense{{640, 360}, {1280, 720}};  // two pixels per window unit

// The device id 0 stands for an ordinary mouse here; SDL_TOUCH_MOUSEID marks a mouse event that
// SDL made from a touch.
SDL_Event motion(int x, int y, uint32_t which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = which;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// Mind the names: the parameter which is the button, while SDL's field of that name is the device,
// filled here from mouse.
SDL_Event button(bool down, uint8_t which, int x, int y, uint32_t mouse = 0) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.which = mouse;
  event.button.button = which;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// The whole-number field drops fractions, so half a notch is 0 there and survives only in
// preciseY.
SDL_Event wheel(float notches, bool flipped = false) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = static_cast<int>(notches);
  event.wheel.preciseY = notches;
  event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return event;
}

SDL_Event key(bool down, SDL_Scancode scancode, bool repeat = false) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = scancode;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards, not
// in units as for the mouse.
SDL_Event finger(uint32_t type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event window(SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<uint8_t>(what);
  return event;
}

// The translator and the input live for a whole test, so fingers, held keys and the pointer carry
// over from one feed to the next. Nothing here ends a frame by itself: a test calls endFrame where
// presses, releases, text or wheel movement must not leak into its next step.
class WindowInputTest : public testing::Test {
 protected:
  // Starts from fresh BackendEvents on each call, so the result tells what this one event asked
  // for and nothing from earlier ones.
  BackendEvents feed(const SDL_Event& event, const Geometry& geometry = kPlain) {
    BackendEvents events;
    m_translator.translate(event, geometry, m_input, events);
    return events;
  }

  EventTranslator m_translator;
  Input m_input;
};

TEST_F(WindowInputTest, PointerPositionsArePixelsFromTheLowerLeft) {
  struct Case {
    const char* name;
    Geometry geometry;
    int x, y;
    Vec2 expected;
  };
  // The expected values fit mapping the centre of a window unit and then taking off half a pixel.
  // For x = 639 at two pixels per unit that is 639.5 * 2 - 0.5 = 1278.5; for y = 0 it is 720 - 0.5
  // * 2 - 0.5 = 718.5. At one pixel per unit the halves cancel, leaving x as it is and y as 719 -
  // y.
  const Case cases[] = {
      {"top left", kPlain, 0, 0, {0.0f, 719.0f}},
      {"bottom right", kPlain, 1279, 719, {1279.0f, 0.0f}},
      {"high density top left", kDense, 0, 0, {0.5f, 718.5f}},
      {"high density bottom right", kDense, 639, 359, {1278.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    feed(motion(c.x, c.y), c.geometry);
    EXPECT_FLOAT_EQ(m_input.mousePosition().x, c.expected.x);
    EXPECT_FLOAT_EQ(m_input.mousePosition().y, c.expected.y);
  }
}

TEST_F(WindowInputTest, ButtonsMapLeftRightMiddleAndPlaceThePointerFirst) {
  struct Case {
    uint8_t sdlButton;
    int button;
  };
  // SDL numbers the middle button 2 and the right one 3, the other way round from the runtime, so
  // subtracting one would swap them.
  for (const Case c : {Case{SDL_BUTTON_LEFT, 0}, Case{SDL_BUTTON_RIGHT, 1}, Case{SDL_BUTTON_MIDDLE, 2}}) {
    SCOPED_TRACE(c.button);
    feed(button(true, c.sdlButton, 100, 700));
    EXPECT_TRUE(m_input.getMouseButtonDown(c.button));
    // No motion event came first, so the press itself must have placed the pointer: 719 - 700 =
    // 19.
    EXPECT_FLOAT_EQ(m_input.mousePosition().y, 19.0f);
    feed(button(false, c.sdlButton, 100, 700));
    EXPECT_TRUE(m_input.getMouseButtonUp(c.button));
    m_input.endFrame();
  }
  // The extra side button has no counterpart in the runtime, so it must not show up under any
  // index.
  feed(button(true, SDL_BUTTON_X1, 5, 5));
  for (int b = 0; b < Input::kButtonCount; ++b) EXPECT_FALSE(m_input.getMouseButton(b));
}

// SDL can report one touch both as a finger event and as a made-up mouse event. Fingers already
// drive the pointer, so taking both would count the touch twice.
TEST_F(WindowInputTest, MouseEventsMadeFromTouchesAreIgnored) {
  feed(motion(10, 10));
  feed(motion(500, 500, SDL_TOUCH_MOUSEID));
  feed(button(true, SDL_BUTTON_LEFT, 500, 500, SDL_TOUCH_MOUSEID));
  SDL_Event scrolled = wheel(1.0f);
  scrolled.wheel.which = SDL_TOUCH_MOUSEID;
  feed(scrolled);
  EXPECT_FLOAT_EQ(m_input.mousePosition().x, 10.0f);
  EXPECT_FALSE(m_input.getMouseButton(0));
  EXPECT_FLOAT_EQ(m_input.getAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(WindowInputTest, OneWheelNotchIsATenthAndUpIsPositive) {
  struct Case {
    const char* name;
    float notches;
    bool flipped;
    float axis;
  };
  // The axis is the notches times 0.1, with the sign turned when SDL marks the direction as
  // flipped: -1 flipped becomes 1 * 0.1 = 0.1.
  const Case cases[] = {
      {"up", 1.0f, false, 0.1f},
      {"down twice", -2.0f, false, -0.2f},
      {"natural scrolling up", -1.0f, true, 0.1f},
      {"half a notch of a touchpad", 0.5f, false, 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    feed(wheel(c.notches, c.flipped));
    EXPECT_FLOAT_EQ(m_input.getAxis("Mouse ScrollWheel"), c.axis);
    // Clears the wheel movement, so that the next case is measured from zero.
    m_input.endFrame();
  }
}

TEST_F(WindowInputTest, ScancodesMapToTheRuntimesKeys) {
  struct Case {
    SDL_Scancode scancode;
    Key key;
  };
  // Several scancodes may share one key: the keypad's Enter and digits give the same keys as the
  // main ones. A scancode the runtime has no key for gives Key::None.
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, Key::Escape},   {SDL_SCANCODE_DELETE, Key::Delete},
      {SDL_SCANCODE_RETURN, Key::Return},   {SDL_SCANCODE_KP_ENTER, Key::Return},
      {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_0, Key::Alpha0},
      {SDL_SCANCODE_1, Key::Alpha1},        {SDL_SCANCODE_9, Key::Alpha9},
      {SDL_SCANCODE_KP_0, Key::Alpha0},     {SDL_SCANCODE_KP_7, Key::Alpha7},
      {SDL_SCANCODE_UP, Key::UpArrow},      {SDL_SCANCODE_LEFT, Key::LeftArrow},
      {SDL_SCANCODE_W, Key::W},             {SDL_SCANCODE_A, Key::A},
      {SDL_SCANCODE_S, Key::S},             {SDL_SCANCODE_D, Key::D},
      {SDL_SCANCODE_F1, Key::None},         {SDL_SCANCODE_Q, Key::None},
  };
  for (const Case& c : cases) EXPECT_EQ(keyForScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
}

TEST_F(WindowInputTest, KeysPressOnceAndHeldBackspaceKeepsDeleting) {
  feed(key(true, SDL_SCANCODE_W));
  EXPECT_TRUE(m_input.getKeyDown(Key::W));
  // Ends the frame of the press, since getKeyDown would otherwise still be true from it and the
  // check on the repeat would prove nothing.
  m_input.endFrame();
  feed(key(true, SDL_SCANCODE_W, true));
  EXPECT_FALSE(m_input.getKeyDown(Key::W)) << "a repeat is not a new press";
  EXPECT_TRUE(m_input.getKey(Key::W));
  feed(key(false, SDL_SCANCODE_W));
  EXPECT_TRUE(m_input.getKeyUp(Key::W));

  // One press and two repeats in the same frame add up to three backspaces. The exact comparison
  // also shows that the W events fed in this frame added no text; letters arrive through
  // SDL_TEXTINPUT instead.
  feed(key(true, SDL_SCANCODE_BACKSPACE));
  feed(key(true, SDL_SCANCODE_BACKSPACE, true));
  feed(key(true, SDL_SCANCODE_BACKSPACE, true));
  EXPECT_EQ(m_input.inputString(), "\b\b\b");
}

TEST_F(WindowInputTest, TypedTextArrivesAsUtf8) {
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  // The text sits in a small fixed array inside the event; these three bytes and the terminator
  // fit easily.
  std::strcpy(typed.text.text, "é1");
  feed(typed);
  EXPECT_EQ(m_input.inputString(), "é1");
}

TEST_F(WindowInputTest, FingersKeepTheirIndexAndTheFirstDrivesThePointer) {
  // The ids from SDL are arbitrary numbers, which the translator turns into small indices starting
  // at 0. On 1280 by 720 pixels, x is 0.25 * 1280 = 320 and y is (1 - 0.25) * 720 = 540.
  feed(finger(SDL_FINGERDOWN, 501, 0.25f, 0.25f));
  ASSERT_EQ(m_input.touchCount(), 1);
  EXPECT_EQ(m_input.touch(0).fingerId, 0);
  EXPECT_TRUE(m_input.getMouseButtonDown(0));
  EXPECT_FLOAT_EQ(m_input.mousePosition().x, 320.0f);
  EXPECT_FLOAT_EQ(m_input.mousePosition().y, 540.0f) << "y measured from the bottom";

  feed(finger(SDL_FINGERDOWN, 502, 0.5f, 0.5f));
  ASSERT_EQ(m_input.touchCount(), 2);
  EXPECT_EQ(m_input.touch(1).fingerId, 1);

  feed(finger(SDL_FINGERMOTION, 502, 0.75f, 0.5f));
  EXPECT_FLOAT_EQ(m_input.touch(1).position.x, 960.0f);
  EXPECT_FLOAT_EQ(m_input.mousePosition().x, 320.0f) << "only the first finger moves the pointer";

  // Lifting the first finger releases the button, and the second does not take over the pointer.
  // The argument of touch is a place in the list of current touches, not a finger index, so place
  // 0 now holds the finger with index 1.
  feed(finger(SDL_FINGERUP, 501, 0.25f, 0.25f));
  EXPECT_FALSE(m_input.getMouseButton(0));
  ASSERT_EQ(m_input.touchCount(), 1);
  EXPECT_EQ(m_input.touch(0).fingerId, 1) << "the second finger keeps its index";

  // Index 0 is free again and the lowest one, so this finger gets it, and with it the pointer and
  // the left button.
  feed(finger(SDL_FINGERDOWN, 503, 0.1f, 0.1f));
  EXPECT_TRUE(m_input.getMouseButton(0)) << "a new finger takes the free index 0";
  EXPECT_EQ(m_input.touchCount(), 2);

  feed(finger(SDL_FINGERUP, 999, 0.0f, 0.0f));
  EXPECT_EQ(m_input.touchCount(), 2) << "an unknown finger changes nothing";
}

TEST_F(WindowInputTest, WindowEventsPauseResumeAndQuit) {
  struct Case {
    const char* name;
    SDL_Event event;
    // Three answers: true pauses, false resumes, and nullopt means that the event says nothing
    // about pausing. A move or a close request must therefore not be reported as a resume.
    std::optional<bool> paused;
    bool quit;
  };
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  const Case cases[] = {
      {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), true, false},
      {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), true, false},
      {"background", background, true, false},
      {"focus gained", window(SDL_WINDOWEVENT_FOCUS_GAINED), false, false},
      {"restored", window(SDL_WINDOWEVENT_RESTORED), false, false},
      {"moved", window(SDL_WINDOWEVENT_MOVED), std::nullopt, false},
      {"close button", window(SDL_WINDOWEVENT_CLOSE), std::nullopt, true},
      {"quit", quit, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BackendEvents events = feed(c.event);
    EXPECT_EQ(events.paused, c.paused);
    EXPECT_EQ(events.quitRequested, c.quit);
  }
}

// Once the focus is gone, the real release may go to another window, so whatever is held has to be
// let go here or it would stay down.
TEST_F(WindowInputTest, LosingFocusReleasesWhatIsHeld) {
  feed(button(true, SDL_BUTTON_LEFT, 10, 10));
  feed(key(true, SDL_SCANCODE_D));
  // Puts the presses into an earlier frame, so button and key are merely held when the focus goes.
  // The button's release must then show up as a fresh event of the new frame.
  m_input.endFrame();
  feed(window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(m_input.getMouseButtonUp(0));
  EXPECT_FALSE(m_input.getKey(Key::D));
}

}  // namespace
}  // namespace platform::sdl
