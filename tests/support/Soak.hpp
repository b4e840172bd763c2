// Random-input soak runs: a generator of input scripts that does what a
// frantic user does, and the checks a finished run must pass.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// The names of a scene's pressable controls (buttons, toggles, sliders, list
// rows, text fields), shown or not, once each; `tools` the palette's tiles,
// `exits` the buttons that close a popup or a menu.
struct SoakControls {
  std::vector<std::string> controls;
  std::vector<std::string> tools;
  std::vector<std::string> exits;
};
SoakControls namedControls(const nlohmann::json& dump);

// An input script of about `frames` frames for a screen of width x height:
// taps and drags of every length, on and off the screen, both buttons, wheel
// bursts, keys (never Escape, which quits), typed text, touches and pinches,
// the application going to the background and back, a tool and a burst of
// spawning drags with it, clicks on every named control whenever it is shown,
// and the time buttons (fast-forward from a pause among them). The same seed
// gives the same script.
std::string soakScript(uint32_t seed, int64_t frames, const SoakControls& named, int width = 1280, int height = 720);

// What is wrong with a finished run, given its state dump and its log: a
// number that is not finite or a position beyond 10^7, an error line in the
// log, a registry whose count disagrees with the live bodies or with the list
// of bodies, live bodies whose masses do not add up to what spawns, deletions,
// clean-ups and the mass cap left (the registry's mass ledger). Empty when the
// run is sound.
std::vector<std::string> soakProblems(const nlohmann::json& dump, const std::string& log);

struct SoakOutcome {
  std::vector<std::string> problems;  // the exit status and sanitizer reports included
  double gameSeconds = 0.0;           // how much game time the run covered
};

// Runs the built `accretion` on a soak script of `frames` frames in `dir`.
SoakOutcome soakRun(uint32_t seed, int64_t frames, const std::string& dir);

}  // namespace testing_support
