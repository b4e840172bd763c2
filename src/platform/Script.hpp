// Input scripts: one command per line, '#' starts a comment. Commands run at
// frame boundaries; only `frames`, `drag` and `click` advance frames, every
// other command sets what the next frame sees (`wheel`, `key` and `text` last
// for that one frame only).
//
//   frames N                 advance N frames holding the current input
//   pointer X Y              pointer position in pixels (origin lower left)
//   down B | up B            press / release pointer button B (0 or 1)
//   drag B X1 Y1 X2 Y2 N     press B at (X1, Y1); move to (X2, Y2) over N frames
//                            (one step per frame); release there in the next frame
//   wheel V                  wheel axis value V for one frame
//   key NAME                 key down for one frame: Escape, Delete, Return,
//                            Backspace, 0..9, Up, Down, Left, Right
//   text "..."               characters typed in one frame (\" and \\ escapes)
//   touch I X Y | untouch I  finger I at (X, Y) / lifted (finger 0 is pointer button 0)
//   click NAME               press on the centre of the active on-screen control
//                            named NAME in one frame, release it in the next
//   click-if-shown NAME      the same when that control is on screen, else nothing
//                            (for generated scripts, which cannot know the screen)
//   dump FILE                write the state dump now
//   screenshot FILE          write a PNG of the last frame (window backend only)
//   background | foreground  the application goes to the background / comes back
//   quit                     end the run
// The run ends after the last command.
//
// Every number is checked when the script is read: counts of frames are whole
// numbers up to 10^7, coordinates lie within +-10^6 pixels, wheel values within
// +-1000. A '#' inside a quoted string is text, not a comment.
#pragma once

#include "platform/core/Input.hpp"
#include "platform/math/Math.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Application;

struct ScriptCommand {
  enum class Kind { Frames, Pointer, Down, Up, Drag, Wheel, Key, Text, Touch, Untouch, Click, ClickIfShown, Dump, Screenshot,
                    Background, Foreground, Quit };
  Kind kind = Kind::Frames;
  int line = 0;
  std::vector<float> numbers;
  std::string text;  // click target, file name or typed text
  Key key = Key::None;
};

struct Script {
  std::string fileName;
  std::vector<ScriptCommand> commands;
};

// Parses a script; on the first bad line returns nullopt and sets `error` to
// "file:line: message".
std::optional<Script> parseScript(std::string_view text, const std::string& fileName, std::string& error);
// Scripts longer than this are refused before they are read.
constexpr std::uintmax_t kMaxScriptBytes = std::uintmax_t{64} << 20;

// Reads and parses a regular file ("file: cannot read file" when unreadable,
// "file: not a regular file" for a directory, device or FIFO).
std::optional<Script> loadScript(const std::string& path, std::string& error);

// Checks that every file the script's `dump` and `screenshot` commands name
// can be written; on the first that cannot, returns false and sets `error` to
// "file:line: dump: path: problem".
bool checkScriptOutputs(const Script& script, std::string& error);

// Plays a script into an application: call beforeFrame at each frame
// boundary and run the frame only when it returns true.
class ScriptPlayer {
 public:
  struct Services {
    std::function<bool(Application&, const std::string& path, std::string& error)> dump;
    std::function<bool(Application&, const std::string& path)> screenshot;
    // Screen centre of the active on-screen control with that name, if any.
    std::function<std::optional<Vec2>(Application&, std::string_view name)> locateControl;
  };

  ScriptPlayer(Script script, Services services);

  // Runs the commands due at this frame boundary; false when the run ends
  // here (after `quit`, the last command, or a failed command).
  bool beforeFrame(Application& app);
  bool finished() const { return m_finished; }
  // A command that failed while running ("file:line: message"); the run stops.
  const std::optional<std::string>& error() const { return m_error; }

 private:
  // An advancing command spread over frames.
  struct Active {
    const ScriptCommand* command = nullptr;
    int frame = 0;  // frames of it already run
    int total = 0;
    Vec2 target{0.0f};
  };
  // Applies the input of the active command's next frame.
  void stepActive(Application& app);
  void fail(const ScriptCommand& command, const std::string& message);

  Script m_script;
  Services m_services;
  size_t m_next = 0;
  Active m_active;
  std::vector<Key> m_keysToRelease;
  bool m_finished = false;
  std::optional<std::string> m_error;
};

}  // namespace platform
