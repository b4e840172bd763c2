// A headless application for tests: a fixed 1/60 s frame, a scene that the
// test builds, and recorders for the log and the analytics events.
#pragma once

#include "support/HeadlessRun.hpp"

#include <functional>
#include <vector>

namespace testing_support {

class TestApp : public HeadlessRun {
 public:
  // Builds a one-scene application whose scene is made by `build` (may be empty).
  explicit TestApp(std::function<void(platform::Scene&)> build = {}, glm::ivec2 screen = {1280, 720});
  // An application over a given build list; loads scene `startScene`.
  TestApp(std::vector<platform::SceneEntry> buildList, int startScene, glm::ivec2 screen = {1280, 720});
};

}  // namespace testing_support
