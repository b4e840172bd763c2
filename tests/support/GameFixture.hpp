// The real main scene in a headless application, for tests of the game: the
// scene assets are loaded once per test process and shared by every fixture.
#pragma once

#include "support/HeadlessRun.hpp"

#include <string>

namespace accretion {
class GravityForce;
class GravityManager;
class InputInterface;
class InputManager;
class SceneSettings;
class TimeControl;
struct SceneAssets;
}  // namespace accretion

namespace testing_support {

class GameFixture : public HeadlessRun {
 public:
  struct Options {
    glm::ivec2 screen{1280, 720};
    uint32_t seed = 7;
    bool touch = false;
    // Run the first frame (the start-up system appears in it).
    bool start = true;
  };

  GameFixture();
  explicit GameFixture(Options options);

  static const accretion::SceneAssets& assets();

  accretion::GravityManager& registry();
  accretion::InputInterface& controller();
  accretion::InputManager& input();
  accretion::SceneSettings& settings();
  accretion::TimeControl& timeControl();

  // Removes every body and runs one frame, so they are gone.
  void clearBodies();
  // A body made through the registry (clean-up rules apply); nullptr when refused.
  accretion::GravityForce* createBody(float mass, platform::Vec3 position, platform::Vec3 velocity = platform::Vec3{0.0f},
                                      const std::string& name = {});
};

}  // namespace testing_support
