// Input edges, touches driving the pointer, axes and typed text.
#include "platform/core/Input.hpp"

#include <gtest/gtest.h>

using platform::Input;
using platform::Key;

TEST(InputTest, PressAndReleaseWithinOneFrameReportBothEdgesAndNoHold) {
  Input input;
  input.pressButton(0);
  input.releaseButton(0);
  // Edges are kept apart from the held state, so a click that begins and ends between two frames
  // is still seen.
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_TRUE(input.getMouseButtonUp(0));
  EXPECT_FALSE(input.getMouseButton(0));
  // endFrame is what clears the edges; until then they can be read repeatedly.
  input.endFrame();
  EXPECT_FALSE(input.getMouseButtonDown(0));
  EXPECT_FALSE(input.getMouseButtonUp(0));
}

TEST(InputTest, HeldButtonsKeepTheirStateAcrossFrames) {
  Input input;
  input.pressButton(1);
  EXPECT_TRUE(input.getMouseButtonDown(1));
  EXPECT_TRUE(input.getMouseButton(1));
  input.endFrame();
  // Down lasts for the frame of the press only, while the hold goes on until the release.
  EXPECT_FALSE(input.getMouseButtonDown(1));
  EXPECT_TRUE(input.getMouseButton(1));
  input.releaseButton(1);
  EXPECT_TRUE(input.getMouseButtonUp(1));
  EXPECT_FALSE(input.getMouseButton(1));
  EXPECT_FALSE(input.getMouseButton(7)) << "out of range buttons read as up";
}

TEST(InputTest, TheFirstFingerIsPointerButtonZero) {
  Input input;
  input.setTouch(0, {100.0f, 50.0f});
  input.setTouch(1, {300.0f, 50.0f});
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_TRUE(input.getMouseButtonDown(0));
  // The second finger must not move the pointer, which stays where the first one is.
  EXPECT_EQ(input.mousePosition(), platform::Vec3(100.0f, 50.0f, 0.0f));
  EXPECT_EQ(input.touch(1).position, platform::Vec2(300.0f, 50.0f));
  input.endFrame();
  input.removeTouch(0);
  // Lifting the first finger releases the button although the second is still down: the press does
  // not pass on to it.
  EXPECT_TRUE(input.getMouseButtonUp(0));
  EXPECT_EQ(input.touchCount(), 1);
}

TEST(InputTest, AxesFromWheelPointerMotionAndDirectionKeys) {
  Input input;
  // Gives the motion axes a starting point. Ending the frame makes (10, 10) the previous position,
  // so the move below counts as 30 - 10 = 20 and 5 - 10 = -5.
  input.setPointer({10.0f, 10.0f});
  input.endFrame();
  input.setPointer({30.0f, 5.0f});
  input.addWheel(0.5f);
  input.pressKey(Key::RightArrow);
  input.pressKey(Key::S);
  EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 0.5f);
  EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 20.0f * Input::kMouseAxisSensitivity);
  EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), -5.0f * Input::kMouseAxisSensitivity);
  EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(input.getAxis("Vertical"), -1.0f);
  EXPECT_FLOAT_EQ(input.getAxis("Nonsense"), 0.0f);
  input.endFrame();
  // Wheel movement belongs to one frame and is dropped at its end.
  EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.0f) << "held keys keep the axis";
}

TEST(InputTest, TypedTextCarriesEditingKeysAndFeedsTheOnScreenKeyboard) {
  Input input;
  input.pressKey(Key::Backspace);
  input.addText("ab");
  input.pressKey(Key::Return);
  // Backspace and Return add their control characters in the order of typing, so a text field can
  // handle everything from one string.
  EXPECT_EQ(input.inputString(), "\bab\n");
  input.endFrame();
  EXPECT_EQ(input.inputString(), "");

  // The reference stays tied to the input: the addText calls below change the text and status seen
  // through it.
  platform::ScreenKeyboard& keyboard = input.openScreenKeyboard({.text = "", .placeholder = "Earth"});
  EXPECT_TRUE(input.takeKeyboardOpened());
  // Taking the flag clears it, so one opening is reported once.
  EXPECT_FALSE(input.takeKeyboardOpened());
  input.addText("Gaia");
  input.addText("\b");
  EXPECT_EQ(keyboard.text, "Gai");
  EXPECT_EQ(keyboard.status, platform::ScreenKeyboard::Status::Visible);
  // A newline ends the entry, while the backspace above removed a letter.
  input.addText("\n");
  EXPECT_EQ(keyboard.status, platform::ScreenKeyboard::Status::Done);
  EXPECT_FALSE(keyboard.active);
}
