// The command line of the `accretion` runner.
#pragma once

#include "platform/math/Math.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct RunOptions {
  bool headless = false;
  bool help = false;
  bool touch = false;                // behave as a touch device (on-screen keyboard)
  bool fixedStep = false;            // the window's clock advances dt per frame instead of the wall clock
  bool profile = false;              // dumps also hold the wall time of each phase of the frame
  std::optional<std::string> scene;  // name or build index
  glm::ivec2 size{1280, 720};
  double dt = 1.0 / 60.0;            // frame time of a simulated clock, seconds
  std::optional<int64_t> frames;
  std::optional<uint32_t> seed;
  std::optional<std::string> script;
  std::optional<std::string> dump;
  std::optional<std::string> analytics;  // a file, or "off"
  std::optional<std::string> log;
  std::optional<std::string> screenshot;
  std::optional<std::string> open;  // a saved sandbox to open in the main scene
  std::optional<std::string> maps;  // the folder of stellarium-data's textures, instead of the installed one
};

// Parses the arguments after the program name; on a bad one returns nullopt
// and sets `error` to a one-line message.
std::optional<RunOptions> parseRunOptions(std::span<const std::string_view> args, std::string& error);
std::string runOptionsUsage();

}  // namespace platform
