// Random-input soak runs: a generator of input scripts that does what a
// frantic user does, and the checks a finished run must pass.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// An input script of about `frames` frames for a screen of width x height:
// taps and drags of every length, on and off the screen, both buttons, wheel
// bursts, keys (never Escape, which quits), typed text, touches and pinches,
// the application going to the background and back, and bursts of spawning
// drags. The same seed gives the same script.
std::string soakScript(uint32_t seed, int64_t frames, int width = 1280, int height = 720);

// What is wrong with a finished run, given its state dump and its log: a
// number that is not finite or a position beyond 10^7, an error line in the
// log, a registry whose count disagrees with the live bodies or with the list
// of bodies. Empty when the run is sound.
std::vector<std::string> soakProblems(const nlohmann::json& dump, const std::string& log);

// Runs the built `accretion` on a soak script of `frames` frames in `dir` and
// returns every problem, the exit status and sanitizer reports included.
std::vector<std::string> soakRun(uint32_t seed, int64_t frames, const std::string& dir);

}  // namespace testing_support
