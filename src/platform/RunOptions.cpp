// Command-line parsing for the runner: every value is checked before anything runs.
#include "platform/RunOptions.hpp"

#include "platform/math/FloatText.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// The whole text must be the number: "12x", an empty text and a leading plus all fail. The type
// sets the range, so 4294967296 or -1 is refused for uint32_t instead of wrapping.
template <class T>
std::optional<T> parseInteger(std::string_view text) {
  T value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return {};
  return value;
}

std::optional<double> parseReal(std::string_view text) {
  const std::optional<double> value = parseDouble(text);
  // Infinity and NaN are refused here because a NaN would pass the range test of --dt, where both
  // comparisons are false for it.
  if (!value || !std::isfinite(*value)) return {};
  return value;
}

}  // namespace

// Written by hand, with no link to the parser below: an option added or changed there must be
// edited here too.
std::string runOptionsUsage() {
  return "usage: accretion [options]\n"
         "  --headless            run without a window (simulated clock, no drawing)\n"
         "  --scene NAME|INDEX    start at this scene of the build list instead of the first\n"
         "  --size WxH            screen size in pixels (default 1280x720)\n"
         "  --dt SECONDS          frame time of the simulated clock: headless, or --fixed-step (default 1/60)\n"
         "  --fixed-step          the window advances game time by --dt per frame, not by the wall clock\n"
         "  --frames N            quit after N frames (headless default without a script: 600)\n"
         "  --seed N              seed every random generator (reproducible runs)\n"
         "  --script FILE         drive the run with an input script; the run ends after it\n"
         "  --dump FILE           write the state dump at exit\n"
         "  --profile             dumps also hold the wall time of each phase of the frame\n"
         "  --analytics FILE|off  where usage events go (JSON lines), or nowhere\n"
         "  --log FILE            also write the log there (one line per entry: level, text)\n"
         "  --screenshot FILE     write a PNG of the last frame at exit (window only)\n"
         "  --open FILE           open a saved sandbox in the main scene (a bad file: exit 2)\n"
         "  --maps FOLDER         read the real surface maps (stellarium-data's textures) from FOLDER;\n"
         "                        a folder that is not there keeps the procedural looks\n"
         "  --touch               behave as a touch device\n"
         "  --help                this text\n";
}

// Reads left to right and stops at the first bad argument, with `error` set. A repeated option
// overwrites its earlier value, and no option is checked against another.
std::optional<RunOptions> parseRunOptions(std::span<const std::string_view> args, std::string& error) {
  RunOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view option = args[i];
    std::optional<std::string_view> inlineValue;
    // Only the first '=' splits, so --dump=a=b.json names the file a=b.json. --dump= gives a value
    // that is present but empty, which differs from none. `option` is shortened to the bare name
    // for the comparisons and messages below.
    if (const size_t equals = option.find('='); option.starts_with("--") && equals != std::string_view::npos) {
      inlineValue = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    auto flag = [&](bool& target) {
      // Even an empty inline value is refused, as in --headless=.
      if (inlineValue) {
        error = std::string(option) + " takes no value";
        return false;
      }
      target = true;
      return true;
    };
    auto value = [&]() -> std::optional<std::string_view> {
      if (inlineValue) return inlineValue;
      if (i + 1 >= args.size()) {
        error = std::string(option) + " needs a value";
        return std::nullopt;
      }
      // Moves the loop's own index, so the value is not read again as an option; a branch must
      // therefore call value() just once. The argument is taken as it stands, even if it begins
      // with dashes.
      return args[++i];
    };
    // Returns nullopt, so a caller can set the message and leave the parser in one statement.
    auto bad = [&](std::string_view text, std::string_view expected) {
      error = std::string(option) + ": '" + std::string(text) + "' is not " + std::string(expected);
      return std::nullopt;
    };

    if (option == "--headless") {
      if (!flag(options.headless)) return std::nullopt;
    } else if (option == "--help" || option == "-h") {
      if (!flag(options.help)) return std::nullopt;
    } else if (option == "--touch") {
      if (!flag(options.touch)) return std::nullopt;
    } else if (option == "--fixed-step") {
      if (!flag(options.fixedStep)) return std::nullopt;
    } else if (option == "--profile") {
      if (!flag(options.profile)) return std::nullopt;
    } else if (option == "--scene") {
      auto text = value();
      if (!text) return std::nullopt;
      if (text->empty()) return bad(*text, "a scene name or index");
      options.scene = std::string(*text);
    } else if (option == "--size") {
      auto text = value();
      if (!text) return std::nullopt;
      // For 1280x720 the x is at index 4, leaving 1280 and 720. In 1280x720x2 the second part is
      // 720x2, which parseInteger refuses.
      const size_t x = text->find('x');
      if (x == std::string_view::npos) return bad(*text, "a size like 1280x720");
      auto width = parseInteger<int>(text->substr(0, x));
      auto height = parseInteger<int>(text->substr(x + 1));
      if (!width || !height || *width < 1 || *height < 1 || *width > 16384 || *height > 16384) {
        return bad(*text, "a size like 1280x720 (1 to 16384 pixels each way)");
      }
      options.size = {*width, *height};
    } else if (option == "--dt") {
      auto text = value();
      if (!text) return std::nullopt;
      auto seconds = parseReal(*text);
      // Zero must be refused: FrameClock takes a fixed step of 0 to mean the wall clock. Exactly 1
      // is allowed.
      if (!seconds || *seconds <= 0.0 || *seconds > 1.0) return bad(*text, "a frame time in seconds (0 to 1)");
      options.dt = *seconds;
    } else if (option == "--frames") {
      auto text = value();
      if (!text) return std::nullopt;
      auto frames = parseInteger<int64_t>(*text);
      // Zero is a valid count, kept apart from the unset state of an option not given.
      if (!frames || *frames < 0) return bad(*text, "a frame count (0 or more)");
      options.frames = *frames;
    } else if (option == "--seed") {
      auto text = value();
      if (!text) return std::nullopt;
      auto seed = parseInteger<uint32_t>(*text);
      if (!seed) return bad(*text, "a seed (0 to 4294967295)");
      options.seed = *seed;
    } else if (option == "--script" || option == "--dump" || option == "--analytics" || option == "--log" ||
               option == "--screenshot" || option == "--open" || option == "--maps") {
      auto text = value();
      if (!text) return std::nullopt;
      if (text->empty()) return bad(*text, "a file name");
      // The chain ends in screenshot without testing for it, so an option added to the condition
      // above needs its own arm here, or its value lands there.
      std::optional<std::string>& target = option == "--script"       ? options.script
                                           : option == "--dump"       ? options.dump
                                           : option == "--analytics"  ? options.analytics
                                           : option == "--log"        ? options.log
                                           : option == "--open"       ? options.open
                                           : option == "--maps"       ? options.maps
                                                                      : options.screenshot;
      target = std::string(*text);
    } else {
      // Quotes args[i] rather than `option`, to show the argument as typed with any =value; `i`
      // has not moved, since value() was not called.
      error = "unknown option '" + std::string(args[i]) + "'";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace platform
