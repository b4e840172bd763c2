// Parsing and playing input scripts.
#include "platform/Script.hpp"

#include "platform/Application.hpp"
#include "platform/core/OutputFile.hpp"
#include "platform/math/FloatText.hpp"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// What a numeric argument means, and so the values it may take. Every bound is
// checked at parse time: a count past its maximum would wrap when the player
// turns it into frames, and a coordinate far off any screen only feeds
// overflowing rays.
enum class Arg { Frames, Steps, Button, Coordinate, Finger, Wheel };

// Small enough that a float holds every whole number up to it exactly (the limit is 2^24,
// 16777216), so an argument parsed as a float turns into an int without loss, and a drag's two
// extra frames cannot overflow.
constexpr int kMaxFrames = 10'000'000;
constexpr float kMaxCoordinate = 1'000'000.0f;  // pixels either side of the screen's origin
constexpr float kMaxWheel = 1000.0f;

constexpr size_t kMostNumbers = 6;

// A command takes either words or numbers: when `takesWord` is set, the parser does not look at
// `count` and `numbers`.
struct CommandSpec {
  std::string_view name;
  ScriptCommand::Kind kind;
  size_t count = 0;  // numeric arguments, the first `count` of `numbers`
  std::array<Arg, kMostNumbers> numbers{};
  bool takesWord = false;
};

using Kind = ScriptCommand::Kind;
constexpr Arg kXY = Arg::Coordinate;
// The order of the arguments here is the order in which the player indexes `numbers`. For drag, 0
// is the button, 1 and 2 the start, 3 and 4 the end and 5 the steps, so changing a row means
// changing stepActive and beforeFrame as well.
constexpr CommandSpec kCommands[] = {
    {"frames", Kind::Frames, 1, {Arg::Frames}},
    {"pointer", Kind::Pointer, 2, {kXY, kXY}},
    {"down", Kind::Down, 1, {Arg::Button}},
    {"up", Kind::Up, 1, {Arg::Button}},
    {"drag", Kind::Drag, 6, {Arg::Button, kXY, kXY, kXY, kXY, Arg::Steps}},
    {"wheel", Kind::Wheel, 1, {Arg::Wheel}},
    {"key", Kind::Key, 0, {}, true},
    {"text", Kind::Text, 0, {}, true},
    {"touch", Kind::Touch, 3, {Arg::Finger, kXY, kXY}},
    {"untouch", Kind::Untouch, 1, {Arg::Finger}},
    {"click", Kind::Click, 0, {}, true},
    {"click-if-shown", Kind::ClickIfShown, 0, {}, true},
    {"dump", Kind::Dump, 0, {}, true},
    {"screenshot", Kind::Screenshot, 0, {}, true},
    {"background", Kind::Background},
    {"foreground", Kind::Foreground},
    {"quit", Kind::Quit},
};

bool isWholeNumber(float value) { return std::floor(value) == value; }

// The problem with `value` as an argument of kind `arg`, or empty.
std::string argumentProblem(Arg arg, float value) {
  const auto within = [&](float low, float high) { return low <= value && value <= high; };
  switch (arg) {
    case Arg::Frames:
      if (within(0, kMaxFrames) && isWholeNumber(value)) return {};
      return "expected a whole number of frames (0 to " + std::to_string(kMaxFrames) + ")";
    case Arg::Steps:
      if (within(1, kMaxFrames) && isWholeNumber(value)) return {};
      return "expected a whole number of frames (1 to " + std::to_string(kMaxFrames) + ")";
    case Arg::Button:
      return value == 0.0f || value == 1.0f ? "" : "button must be 0 or 1";
    case Arg::Finger:
      return within(0, 9) && isWholeNumber(value) ? "" : "finger must be 0..9";
    case Arg::Coordinate:
      return within(-kMaxCoordinate, kMaxCoordinate) ? "" : "coordinates must be within -1000000..1000000 pixels";
    case Arg::Wheel:
      return within(-kMaxWheel, kMaxWheel) ? "" : "wheel value must be within -1000..1000";
  }
  return {};
}

// Drops the carriage return too, so lines ending in CRLF parse like the others; splitWords does
// not treat it as a separator.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> splitWords(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

std::optional<float> parseNumber(std::string_view word) {
  const std::optional<float> value = parseFloat(word);
  if (!value || !std::isfinite(*value)) return {};
  return value;
}

// The line without its comment: a '#' outside a quoted string starts one.
// Inside a string a backslash takes the next character with it, so the quote
// of `"a\\"` closes the string and the one of `"a\""` does not.
std::string_view withoutComment(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (quoted && line[i] == '\\') {
      ++i;
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == '#' && !quoted) {
      return line.substr(0, i);
    }
  }
  return line;
}

// Parses "..." with \", \\ and \n escapes; the whole rest of the line must be the string.
std::optional<std::string> parseQuoted(std::string_view rest, std::string& problem) {
  if (rest.size() < 2 || rest.front() != '"') {
    problem = "expected a quoted string";
    return {};
  }
  std::string out;
  for (size_t i = 1; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '"') {
      if (i + 1 == rest.size()) return out;
      problem = "unescaped quote inside the string";
      return {};
    }
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (++i == rest.size()) break;
    const char next = rest[i];
    if (next == '"' || next == '\\') {
      out.push_back(next);
    } else if (next == 'n') {
      out.push_back('\n');
    } else {
      problem = "unknown escape \\" + std::string(1, next);
      return {};
    }
  }
  problem = "expected a quoted string";
  return {};
}

}  // namespace

// Parses the whole script before any of it plays and gives up at the first bad line, reported as
// file:line: message. Lines count from 1, blank and comment lines included, so the numbers match
// an editor's.
std::optional<Script> parseScript(std::string_view text, const std::string& fileName, std::string& error) {
  Script script;
  script.fileName = fileName;
  int lineNumber = 0;
  size_t position = 0;
  while (position <= text.size()) {
    // A last line without a newline runs to the end of the text: find returns npos, and min brings
    // it down to the size.
    const size_t end = std::min(text.find('\n', position), text.size());
    // The comment goes before trimming, so the blanks in front of the '#' go as well: `frames 5  #
    // wait` leaves `frames 5`.
    const std::string_view line = trim(withoutComment(text.substr(position, end - position)));
    position = end + 1;
    ++lineNumber;
    if (line.empty()) {
      if (end == text.size()) break;
      continue;
    }
    auto fail = [&](const std::string& message) {
      error = fileName + ":" + std::to_string(lineNumber) + ": " + message;
      return std::nullopt;
    };
    const auto words = splitWords(line);
    // A trimmed line that is not empty has at least one word, so front() is valid, and that word
    // starts the line, which lets `rest` below be cut by its length.
    const std::string_view name = words.front();
    const CommandSpec* syntax = nullptr;
    for (const auto& candidate : kCommands) {
      if (candidate.name == name) syntax = &candidate;
    }
    if (!syntax) return fail("unknown command '" + std::string(name) + "'");

    ScriptCommand command;
    command.kind = syntax->kind;
    command.line = lineNumber;
    // Cut from the line, not joined from `words`, so the blanks inside a control's name or a
    // quoted string survive: `click New  Game` looks for `New  Game`.
    const std::string_view rest = trim(line.substr(name.size()));
    if (syntax->takesWord) {
      if (rest.empty()) return fail(std::string(name) + ": missing argument");
      if (syntax->kind == Kind::Text) {
        std::string problem;
        auto typed = parseQuoted(rest, problem);
        if (!typed) return fail("text: " + problem);
        command.text = std::move(*typed);
      } else if (syntax->kind == Kind::Key) {
        if (words.size() != 2) return fail("key: expected one key name");
        command.key = keyFromName(words[1]);
        if (command.key == Key::None) return fail("key: unknown key '" + std::string(words[1]) + "'");
      } else if (syntax->kind == Kind::Click || syntax->kind == Kind::ClickIfShown) {
        command.text = std::string(rest);
      } else {
        if (words.size() != 2) return fail(std::string(name) + ": expected one file name");
        command.text = std::string(words[1]);
      }
    } else {
      const size_t count = syntax->count;
      if (words.size() - 1 != count) {
        return fail(std::string(name) + ": expected " + std::to_string(count) + " number" + (count == 1 ? "" : "s") +
                    ", found " + std::to_string(words.size() - 1) + " arguments");
      }
      for (size_t i = 0; i < count; ++i) {
        const std::string_view word = words[i + 1];
        auto value = parseNumber(word);
        if (!value) return fail(std::string(name) + ": '" + std::string(word) + "' is not a number");
        const std::string problem = argumentProblem(syntax->numbers[i], *value);
        if (!problem.empty()) return fail(std::string(name) + ": " + problem + ", found " + std::string(word));
        command.numbers.push_back(*value);
      }
    }
    script.commands.push_back(std::move(command));
    if (end == text.size()) break;
  }
  return script;
}

std::optional<Script> loadScript(const std::string& path, std::string& error) {
  // Checked before opening: opening a FIFO blocks, and a directory or a device
  // opens fine and then reads as nothing or as an endless stream.
  std::error_code ignored;
  const auto status = std::filesystem::status(path, ignored);
  if (!std::filesystem::exists(status)) {
    error = path + ": cannot read file";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = path + ": not a regular file";
    return std::nullopt;
  }
  // If the size cannot be read, file_size returns the largest value of its type, so that case is
  // refused here too.
  if (std::filesystem::file_size(path, ignored) > kMaxScriptBytes) {
    error = path + ": larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  if (file) content << file.rdbuf();
  // Reading an empty file sets the fail state of `content`, not of `file`, so it passes and parses
  // to a script without commands.
  if (!file || file.bad()) {
    error = path + ": cannot read file";
    return std::nullopt;
  }
  return parseScript(content.str(), path, error);
}

// Tests the target of each dump and screenshot up front, so a bad path can be reported before the
// run instead of when the player reaches it. Stops at the first problem and names its line.
bool checkScriptOutputs(const Script& script, std::string& error) {
  for (const ScriptCommand& command : script.commands) {
    if (command.kind != Kind::Dump && command.kind != Kind::Screenshot) continue;
    const std::string problem = outputFileProblem(command.text);
    if (problem.empty()) continue;
    error = script.fileName + ":" + std::to_string(command.line) + ": " +
            (command.kind == Kind::Dump ? "dump: " : "screenshot: ") + command.text + ": " + problem;
    return false;
  }
  return true;
}

ScriptPlayer::ScriptPlayer(Script script, Services services)
    : m_script(std::move(script)), m_services(std::move(services)) {}

void ScriptPlayer::fail(const ScriptCommand& command, const std::string& message) {
  m_error = m_script.fileName + ":" + std::to_string(command.line) + ": " + message;
  m_finished = true;
}

// Feeds the input for one frame of the active command. beforeFrame calls it once when it starts
// the command and once per later frame until `total` is reached; `frame` counts from 0.
void ScriptPlayer::stepActive(Application& app) {
  Input& input = app.input();
  const ScriptCommand& command = *m_active.command;
  const int frame = m_active.frame++;
  switch (command.kind) {
    case Kind::Frames:
      return;
    case Kind::Drag: {
      const int button = static_cast<int>(command.numbers[0]);
      const Vec2 from{command.numbers[1], command.numbers[2]};
      const Vec2 to{command.numbers[3], command.numbers[4]};
      // beforeFrame added 2 to the steps, for the press and the release. With 4 steps the total is
      // 6: frame 0 presses at `from`, frames 1 to 4 move to 0.25, 0.5, 0.75 and 1 of the way, and
      // frame 5 releases at `to`.
      const int steps = m_active.total - 2;
      if (frame == 0) {
        input.setPointer(from);
        input.pressButton(button);
      } else if (frame <= steps) {
        input.setPointer(glm::mix(from, to, static_cast<float>(frame) / static_cast<float>(steps)));
      } else {
        input.setPointer(to);
        input.releaseButton(button);
      }
      return;
    }
    case Kind::Click:
    case Kind::ClickIfShown:
      // Press and release are fed before separate frames, so the button is down during one whole
      // frame.
      if (frame == 0) {
        input.setPointer(m_active.target);
        input.pressButton(0);
      } else {
        input.releaseButton(0);
      }
      return;
    default:
      return;
  }
}

// Call it before each frame; true means a command is using this frame, false that the script has
// ended or failed. Commands that take no time run at once, one after another, until one that needs
// frames starts, so a `down` and an `up` with no such command between them land in the same frame.
bool ScriptPlayer::beforeFrame(Application& app) {
  Input& input = app.input();
  // Done before the finished test, so a key pressed by the script's last command is still released
  // by a later call. Each key is held for one frame.
  for (Key key : m_keysToRelease) input.releaseKey(key);
  m_keysToRelease.clear();
  if (m_finished) return false;
  if (m_active.command) {
    // `frames 3` takes this branch on the second and third call, the first having been used when
    // it started; the fourth clears it and goes on to the next commands.
    if (m_active.frame < m_active.total) {
      stepActive(app);
      return true;
    }
    m_active = {};
  }
  // Commands up to (and including the first frame of) the next advancing one.
  while (m_next < m_script.commands.size()) {
    const ScriptCommand& command = m_script.commands[m_next++];
    const auto& n = command.numbers;
    switch (command.kind) {
      case Kind::Frames:
        // `frames 0` takes no frame; starting it would use one up.
        if (n[0] <= 0) break;
        // m_active points into m_script.commands, so that vector must not change while the script
        // plays.
        m_active = {&command, 0, static_cast<int>(n[0])};
        stepActive(app);
        return true;
      case Kind::Drag:
        m_active = {&command, 0, static_cast<int>(n[5]) + 2};
        stepActive(app);
        return true;
      case Kind::Click:
      case Kind::ClickIfShown: {
        std::optional<Vec2> centre;
        // Looked up only when the command is reached, so earlier commands can have brought the
        // control up. With no locateControl service nothing is found: click-if-shown is then
        // skipped without using a frame, while click fails the script.
        if (m_services.locateControl) centre = m_services.locateControl(app, command.text);
        if (!centre && command.kind == Kind::ClickIfShown) break;
        if (!centre) {
          fail(command, "click: no active on-screen control named '" + command.text + "'");
          return false;
        }
        m_active = {&command, 0, 2, *centre};
        stepActive(app);
        return true;
      }
      case Kind::Pointer:
        input.setPointer({n[0], n[1]});
        break;
      case Kind::Down:
        input.pressButton(static_cast<int>(n[0]));
        break;
      case Kind::Up:
        input.releaseButton(static_cast<int>(n[0]));
        break;
      case Kind::Wheel:
        input.addWheel(n[0]);
        break;
      case Kind::Key:
        input.pressKey(command.key);
        m_keysToRelease.push_back(command.key);
        break;
      case Kind::Text:
        input.addText(command.text);
        break;
      case Kind::Touch:
        input.setTouch(static_cast<int>(n[0]), {n[1], n[2]});
        break;
      case Kind::Untouch:
        input.removeTouch(static_cast<int>(n[0]));
        break;
      case Kind::Dump: {
        std::string problem;
        // Runs before the coming frame, so the dump shows the state the last frame left, without
        // the updates that input fed since then will cause.
        if (!m_services.dump || !m_services.dump(app, command.text, problem)) {
          fail(command, "dump: " + (problem.empty() ? std::string("not available") : problem));
          return false;
        }
        break;
      }
      case Kind::Screenshot:
        if (!m_services.screenshot || !m_services.screenshot(app, command.text)) {
          fail(command, "screenshot: could not write " + command.text);
          return false;
        }
        break;
      case Kind::Background:
        app.setPaused(true);
        break;
      case Kind::Foreground:
        app.setPaused(false);
        break;
      case Kind::Quit:
        // Ends the script as running out of commands does; those after quit are not played.
        m_finished = true;
        return false;
    }
  }
  m_finished = true;
  return false;
}

}  // namespace platform
