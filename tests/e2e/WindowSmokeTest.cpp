// The real `accretion` binary with its window under a virtual X display: the
// main scene runs 120 frames on a fixed-step clock, its screenshot shows a
// drawn picture, and its objects end as those of a headless run with the same
// seed.
#include "support/Runner.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>

namespace {

using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::runAccretion;

std::string accretionBinary() { return ACCRETION_BINARY; }

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

testing_support::RunResult runShell(const std::string& command) {
  testing_support::RunResult run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  size_t read = 0;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), read);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Objects of the dump that carry a component of `type`.
int objectsWith(const nlohmann::json& dump, const std::string& type) {
  int count = 0;
  for (const auto& object : dump["objects"]) {
    const auto& components = object["components"];
    count += std::any_of(components.begin(), components.end(),
                         [&](const nlohmann::json& component) { return component["type"] == type; })
                 ? 1
                 : 0;
  }
  return count;
}

TEST(WindowSmokeTest, TheMainSceneDrawsUnderAVirtualDisplayAndHoldsWhatAHeadlessRunHolds) {
  if (runShell("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is missing (Debian package xvfb)";
  const std::string dir = makeTempDir("window-smoke");
  const std::string binary = accretionBinary();
  ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
  const std::string common = " --scene main --frames 120 --seed 7 --analytics off";
  // In sanitizer builds, what SDL and the OpenGL driver leave behind at exit
  // is not the game's leak (the headless run below keeps the leak check).
  const std::string noDriverLeaks = "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" ";
  // The fixed step makes the window's game time independent of how fast the
  // machine draws (bodies merge as time goes by): both runs take the same
  // frames of 1/60 s.
  const auto window = runShell(noDriverLeaks + "xvfb-run -a -s '-screen 0 1280x720x24' " + quoted(binary) + common +
                              " --fixed-step --screenshot " + quoted(dir + "/shot.png") + " --dump " +
                              quoted(dir + "/window.json"));
  ASSERT_EQ(window.status, 0) << window.output;
  const auto windowDump = nlohmann::json::parse(readFile(dir + "/window.json"));
  const auto headless = runAccretion({"--headless", "--scene", "main", "--frames", "120", "--seed", "7", "--dump",
                                      dir + "/headless.json", "--analytics", "off"});
  ASSERT_EQ(headless.status, 0) << headless.output;

  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load((dir + "/shot.png").c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "the screenshot is a PNG";
  ASSERT_EQ(width, 1280);
  ASSERT_EQ(height, 720);
  // The most common colour is the background; a drawn frame has plenty of
  // other pixels, and some bright ones (stars, text).
  std::map<uint32_t, int> histogram;
  int bright = 0;
  const int count = width * height;
  for (int i = 0; i < count; ++i) {
    const unsigned char* p = pixels + static_cast<size_t>(i) * 3;
    ++histogram[(uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]];
    bright += std::max({p[0], p[1], p[2]}) > 200 ? 1 : 0;
  }
  stbi_image_free(pixels);
  const int background = std::max_element(histogram.begin(), histogram.end(), [](const auto& a, const auto& b) {
                           return a.second < b.second;
                         })->second;
  EXPECT_GT(static_cast<double>(count - background) / count, 0.05) << "more than a blank background";
  EXPECT_GT(bright, 500) << "some bright pixels";

  const auto headlessDump = nlohmann::json::parse(readFile(dir + "/headless.json"));
  EXPECT_EQ(windowDump["scene"], "main");
  EXPECT_EQ(windowDump["frame"], 120);
  EXPECT_EQ(windowDump["time"], headlessDump["time"]);
  EXPECT_EQ(objectsWith(windowDump, "GravityForce"), objectsWith(headlessDump, "GravityForce"));
  EXPECT_TRUE(windowDump["objects"] == headlessDump["objects"]) << "the same run, object for object";
}

}  // namespace
