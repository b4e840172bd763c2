// Effects of the game's main scene in the window, judged by the pixels of its
// frames: a merger's flash at the contact point and its shock ring, a black
// hole's lens and the hot inner edge of its accretion ring, and edges without
// staircases. ACCRETION_KEEP_SHOT=PREFIX keeps the frames looked at as PNGs
// (also at 2560x1440 with ACCRETION_KEEP_LARGE=1).
#include "WindowFixture.hpp"

#include "platform/core/Transform.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

void keep(Window& window, const std::string& name) {
  if (const char* prefix = std::getenv("ACCRETION_KEEP_SHOT")) {
    EXPECT_TRUE(window.save(std::string(prefix) + "-" + name + ".png"));
  }
}

// The main scene emptied of its start-up system, ready for bodies of a test's own.
class GameWindow : public Window {
 public:
  explicit GameWindow(glm::ivec2 size = {1280, 720}) : Window(options(size)) {
    if (!open() || !loadGame("main")) return;
    frames(3);
    registry().ClearAll();
    frames(2);
  }

  accretion::GravityManager& registry() { return *accretion::GravityManager::Instance(); }
  Camera& mainCamera() { return *scene().findObject("mainCamera")->getComponent<Camera>(); }
  // World units from the centre to the top of the top-down view.
  void zoom(float halfHeight) { mainCamera().orthographicSize = halfHeight; }
  glm::ivec2 pixelOf(Vec3 world) {
    const Vec3 p = mainCamera().worldToScreenPoint(world);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

 private:
  static RunOptions options(glm::ivec2 size) {
    RunOptions made;
    made.size = size;
    made.fixedStep = true;  // game time by frames, whatever the drawing costs
    return made;
  }
};

// The brightest pixel within `radius` of `centre`.
float brightestNear(const Picture& picture, glm::ivec2 centre, int radius) {
  float best = 0.0f;
  for (int y = std::max(centre.y - radius, 0); y <= std::min(centre.y + radius, picture.height - 1); ++y) {
    for (int x = std::max(centre.x - radius, 0); x <= std::min(centre.x + radius, picture.width - 1); ++x) {
      best = std::max(best, picture.brightness(x, y));
    }
  }
  return best;
}

TEST(WindowEffectsTest, AMergerFlashesAtTheContactPointAndFades) {
  GameWindow window;
  OPEN_OR_SKIP(window);
  auto& registry = window.registry();
  window.zoom(30.0f);
  const Vec3 survivorAt{0.0f, 0.0f, 0.0f};
  ASSERT_NE(registry.CreateObject(survivorAt, Vec3{0.0f}, 3000.0f), nullptr);
  window.frames(2);
  accretion::GravityForce* survivor = registry.getLargestObject();
  ASSERT_NE(survivor, nullptr);
  const float radius = 0.5f * survivor->transform().localScale().x;
  // The smaller body just touching the survivor's right side.
  const Vec3 contact = survivorAt + Vec3{radius, 0.0f, 0.0f};
  const glm::ivec2 contactPixel = window.pixelOf(contact + Vec3{1.0f, 0.0f, 0.0f});
  const Picture before = window.capture();
  ASSERT_NE(registry.CreateObject(contact + Vec3{1.0f, 0.0f, 0.0f}, Vec3{0.0f}, 600.0f), nullptr);
  Picture flash;
  for (int frame = 0; frame < 10 && registry.objects.size() > 1; ++frame) window.frames(1);
  ASSERT_EQ(registry.objects.size(), 1u) << "the bodies merged";
  window.frames(1);
  flash = window.capture();
  keep(window, "merger-flash");
  const float calm = brightestNear(before, contactPixel, 3);
  EXPECT_GT(brightestNear(flash, contactPixel, 3), calm + 60.0f) << "a bright flash where they met";
  EXPECT_GT(flash.litShare(contactPixel.x - 40, contactPixel.y - 40, contactPixel.x + 40, contactPixel.y + 40, 120.0f),
            before.litShare(contactPixel.x - 40, contactPixel.y - 40, contactPixel.x + 40, contactPixel.y + 40, 120.0f));
  window.frames(10);
  keep(window, "merger-ring");
  window.frames(30);  // two thirds of a second in all
  EXPECT_LT(brightestNear(window.capture(), contactPixel, 2), brightestNear(flash, contactPixel, 2) - 40.0f)
      << "the flash fades within a fraction of a second";
}

}  // namespace
}  // namespace platform
