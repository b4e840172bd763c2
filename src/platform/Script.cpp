// Parsing and playing input scripts.
#include "platform/Script.hpp"

#include "platform/Application.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

struct CommandSpec {
  std::string_view name;
  ScriptCommand::Kind kind;
  int numbers;  // count of numeric arguments
  bool takesWord;
};

constexpr CommandSpec kCommands[] = {
    {"frames", ScriptCommand::Kind::Frames, 1, false},       {"pointer", ScriptCommand::Kind::Pointer, 2, false},
    {"down", ScriptCommand::Kind::Down, 1, false},           {"up", ScriptCommand::Kind::Up, 1, false},
    {"drag", ScriptCommand::Kind::Drag, 6, false},           {"wheel", ScriptCommand::Kind::Wheel, 1, false},
    {"key", ScriptCommand::Kind::Key, 0, true},              {"text", ScriptCommand::Kind::Text, 0, true},
    {"touch", ScriptCommand::Kind::Touch, 3, false},         {"untouch", ScriptCommand::Kind::Untouch, 1, false},
    {"click", ScriptCommand::Kind::Click, 0, true},          {"dump", ScriptCommand::Kind::Dump, 0, true},
    {"screenshot", ScriptCommand::Kind::Screenshot, 0, true}, {"background", ScriptCommand::Kind::Background, 0, false},
    {"foreground", ScriptCommand::Kind::Foreground, 0, false}, {"quit", ScriptCommand::Kind::Quit, 0, false},
};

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
  float value = 0.0f;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
  if (result.ec != std::errc{} || result.ptr != word.data() + word.size() || !std::isfinite(value)) return {};
  return value;
}

// Parses "..." with \" and \\ escapes; the whole rest of the line must be the string.
std::optional<std::string> parseQuoted(std::string_view rest, std::string& problem) {
  if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
    problem = "expected a quoted string";
    return {};
  }
  std::string out;
  for (size_t i = 1; i + 1 < rest.size(); ++i) {
    char c = rest[i];
    if (c == '\\' && i + 2 < rest.size()) {
      const char next = rest[++i];
      if (next == '"' || next == '\\') {
        out.push_back(next);
      } else if (next == 'n') {
        out.push_back('\n');
      } else {
        problem = "unknown escape \\" + std::string(1, next);
        return {};
      }
    } else if (c == '"') {
      problem = "unescaped quote inside the string";
      return {};
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool isWholeNumber(float value) { return std::floor(value) == value; }

}  // namespace

std::optional<Script> parseScript(std::string_view text, const std::string& fileName, std::string& error) {
  Script script;
  script.fileName = fileName;
  int lineNumber = 0;
  size_t position = 0;
  while (position <= text.size()) {
    const size_t end = std::min(text.find('\n', position), text.size());
    std::string_view line = text.substr(position, end - position);
    position = end + 1;
    ++lineNumber;
    if (!line.empty() && line.front() != '#') {
      // A '#' outside a quoted string starts a comment.
      bool quoted = false;
      for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
        if (line[i] == '#' && !quoted) {
          line = line.substr(0, i);
          break;
        }
      }
    } else {
      line = {};
    }
    line = trim(line);
    if (line.empty()) {
      if (end == text.size()) break;
      continue;
    }
    auto fail = [&](const std::string& message) {
      error = fileName + ":" + std::to_string(lineNumber) + ": " + message;
      return std::nullopt;
    };
    const auto words = splitWords(line);
    const std::string_view name = words.front();
    const CommandSpec* syntax = nullptr;
    for (const auto& candidate : kCommands) {
      if (candidate.name == name) syntax = &candidate;
    }
    if (!syntax) return fail("unknown command '" + std::string(name) + "'");

    ScriptCommand command;
    command.kind = syntax->kind;
    command.line = lineNumber;
    const std::string_view rest = trim(line.substr(name.size()));
    if (syntax->takesWord) {
      if (rest.empty()) return fail(std::string(name) + ": missing argument");
      if (syntax->kind == ScriptCommand::Kind::Text) {
        std::string problem;
        auto typed = parseQuoted(rest, problem);
        if (!typed) return fail("text: " + problem);
        command.text = std::move(*typed);
      } else if (syntax->kind == ScriptCommand::Kind::Key) {
        if (words.size() != 2) return fail("key: expected one key name");
        command.key = keyFromName(words[1]);
        if (command.key == Key::None) return fail("key: unknown key '" + std::string(words[1]) + "'");
      } else if (syntax->kind == ScriptCommand::Kind::Click) {
        command.text = std::string(rest);
      } else {
        if (words.size() != 2) return fail(std::string(name) + ": expected one file name");
        command.text = std::string(words[1]);
      }
    } else {
      if (static_cast<int>(words.size()) - 1 != syntax->numbers) {
        return fail(std::string(name) + ": expected " + std::to_string(syntax->numbers) + " number" +
                    (syntax->numbers == 1 ? "" : "s") + ", found " + std::to_string(words.size() - 1) + " arguments");
      }
      for (size_t i = 1; i < words.size(); ++i) {
        auto value = parseNumber(words[i]);
        if (!value) return fail(std::string(name) + ": '" + std::string(words[i]) + "' is not a number");
        command.numbers.push_back(*value);
      }
      using Kind = ScriptCommand::Kind;
      const auto& n = command.numbers;
      switch (command.kind) {
        case Kind::Frames:
          if (n[0] < 0 || !isWholeNumber(n[0])) return fail("frames: expected a whole number of frames (0 or more)");
          break;
        case Kind::Down:
        case Kind::Up:
          if (n[0] != 0.0f && n[0] != 1.0f) return fail(std::string(name) + ": button must be 0 or 1");
          break;
        case Kind::Drag:
          if (n[0] != 0.0f && n[0] != 1.0f) return fail("drag: button must be 0 or 1");
          if (n[5] < 1 || !isWholeNumber(n[5])) return fail("drag: expected a whole number of frames (1 or more)");
          break;
        case Kind::Touch:
        case Kind::Untouch:
          if (n[0] < 0 || n[0] > 9 || !isWholeNumber(n[0])) return fail(std::string(name) + ": finger must be 0..9");
          break;
        default:
          break;
      }
    }
    script.commands.push_back(std::move(command));
    if (end == text.size()) break;
  }
  return script;
}

std::optional<Script> loadScript(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot read file";
    return std::nullopt;
  }
  std::stringstream content;
  content << file.rdbuf();
  return parseScript(content.str(), path, error);
}

ScriptPlayer::ScriptPlayer(Script script, Services services)
    : m_script(std::move(script)), m_services(std::move(services)) {}

void ScriptPlayer::fail(const ScriptCommand& command, const std::string& message) {
  m_error = m_script.fileName + ":" + std::to_string(command.line) + ": " + message;
  m_finished = true;
}

void ScriptPlayer::stepActive(Application& app) {
  using Kind = ScriptCommand::Kind;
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

bool ScriptPlayer::beforeFrame(Application& app) {
  using Kind = ScriptCommand::Kind;
  Input& input = app.input();
  for (Key key : m_keysToRelease) input.releaseKey(key);
  m_keysToRelease.clear();
  if (m_finished) return false;
  if (m_active.command) {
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
        if (n[0] <= 0) break;
        m_active = {&command, 0, static_cast<int>(n[0])};
        stepActive(app);
        return true;
      case Kind::Drag:
        m_active = {&command, 0, static_cast<int>(n[5]) + 2};
        stepActive(app);
        return true;
      case Kind::Click: {
        std::optional<Vec2> centre;
        if (m_services.locateControl) centre = m_services.locateControl(app, command.text);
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
        m_finished = true;
        return false;
    }
  }
  m_finished = true;
  return false;
}

}  // namespace platform
