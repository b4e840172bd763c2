// Effects of the game's main scene in the window, judged by the pixels of its
// frames: a merger's flash at the contact point and its shock ring, a black
// hole's lens and the hot inner edge of its accretion ring.
// ACCRETION_KEEP_SHOT=PREFIX keeps the frames looked at as PNGs;
// ACCRETION_KEEP_LARGE=1 runs the game's window at 2560x1440 instead of 1280x720.
#include "WindowFixture.hpp"

#include "platform/core/Transform.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"
#include "appearance/RingController.hpp"
#include "input/InputInterface.hpp"
#include "input/ViewCamera.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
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
  GameWindow() : Window(options(std::getenv("ACCRETION_KEEP_LARGE") ? glm::ivec2{2560, 1440} : glm::ivec2{1280, 720})) {
    if (!open() || !loadGame("main")) return;
    frames(3);
    registry().ClearAll();
    frames(2);
  }

  accretion::GravityManager& registry() { return *accretion::GravityManager::Instance(); }
  Camera& mainCamera() { return *scene().findObject("mainCamera")->getComponent<Camera>(); }
  // World units from the centre to the top of the top-down view.
  void zoom(float halfHeight) { mainCamera().orthographicSize = halfHeight; }
  // The view zoomed to `halfHeight` and one body of `mass` made at rest at
  // `at`, after two frames; nothing when it was not made.
  accretion::GravityForce* startWith(float halfHeight, Vec3 at, float mass) {
    zoom(halfHeight);
    if (!registry().CreateObject(at, Vec3{0.0f}, mass)) return nullptr;
    frames(2);
    return registry().getLargestObject();
  }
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
  const Vec3 survivorAt{0.0f, 0.0f, 0.0f};
  accretion::GravityForce* survivor = window.startWith(30.0f, survivorAt, 3000.0f);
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

// Mean brightness on a circle of `radius` pixels around `centre`, so single
// grid lines count little.
float meanOnCircle(const Picture& picture, glm::vec2 centre, float radius) {
  constexpr int kSamples = 72;
  float sum = 0.0f;
  for (int i = 0; i < kSamples; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kSamples;
    sum += picture.brightness(static_cast<int>(centre.x + radius * std::cos(angle)),
                              static_cast<int>(centre.y + radius * std::sin(angle)));
  }
  return sum / kSamples;
}

// Pixels of [x0, x1) x [y0, y1) whose brightness differs by more than `by`.
int pixelsThatDiffer(const Picture& a, const Picture& b, glm::ivec2 from, glm::ivec2 to, float by) {
  int count = 0;
  for (int y = from.y; y < to.y; ++y) {
    for (int x = from.x; x < to.x; ++x) count += std::fabs(a.brightness(x, y) - b.brightness(x, y)) > by ? 1 : 0;
  }
  return count;
}

// A black hole at the origin, seen from above, without and with its lens.
TEST(WindowEffectsTest, ABlackHoleBendsTheGridBehindItAndItsRingIsHotterInwards) {
  GameWindow window;
  OPEN_OR_SKIP(window);
  accretion::GravityForce* hole = window.startWith(40.0f, Vec3{0.0f}, 60000.0f);
  ASSERT_NE(hole, nullptr);
  hole->myRigidbody->setVelocity(Vec3{0.0f});
  window.app().time().setTimeScale(0.0f);  // the picture holds still between the two frames
  window.frames(2);
  auto* surface = hole->gameObject().getComponent<MeshRenderer>();
  ASSERT_NE(surface, nullptr);
  Material* material = surface->material();
  ASSERT_NE(material, nullptr);
  const float reach = material->getFloat("_Lens");
  ASSERT_GT(reach, 1.0f) << "a black hole's surface carries its lens";
  const Picture bent = window.capture();
  keep(window, "blackhole-2d");
  material->setFloat("_Lens", 0.0f);
  window.frames(1);
  const Picture straight = window.capture();
  material->setFloat("_Lens", reach);

  const Camera& camera = window.mainCamera();
  const Vec3 centre3 = camera.worldToScreenPoint(hole->transform().position());
  const glm::vec2 centre(centre3.x, centre3.y);
  const float radius = camera.worldToScreenPoint(hole->transform().position() + Vec3{0.5f * hole->transform().localScale().x, 0, 0}).x - centre.x;
  ASSERT_GT(radius, 10.0f);
  // Within the lens the grid moves; well outside it nothing does.
  const glm::ivec2 c(centre);
  const int near = static_cast<int>(radius * reach);
  EXPECT_GT(pixelsThatDiffer(bent, straight, c - near, c + near, 25.0f), near * 2) << "the grid bends around the hole";
  EXPECT_EQ(pixelsThatDiffer(bent, straight, {c.x + near + 4, c.y - 40}, {c.x + near + 60, c.y + 40}, 4.0f), 0);
  EXPECT_LT(bent.brightness(c.x, c.y), 40.0f) << "a dark shadow in the middle";

  // The accretion ring, between its inner and outer radius on screen.
  const accretion::RingController* rings = hole->gameObject().getComponentInChildren<accretion::RingController>();
  ASSERT_NE(rings, nullptr);
  // Ring meshes span 0.55 to 1 of the ring's scale in diameter, the body 1 of its own.
  const float outer = radius * rings->transform().localScale().x;
  const float innerEdge = outer * 0.55f;
  EXPECT_GT(meanOnCircle(bent, centre, innerEdge + 0.1f * (outer - innerEdge)),
            meanOnCircle(bent, centre, innerEdge + 0.7f * (outer - innerEdge)) + 30.0f)
      << "the ring glows hotter towards the hole";

  if (std::getenv("ACCRETION_KEEP_SHOT")) {
    window.zoom(16.0f);
    window.frames(2);
    keep(window, "blackhole-2d-close");
    accretion::InputInterface::Instance()->ToggleViewCameraFullScreen();
    window.frames(3);
    if (auto* orbit = window.scene().findObject("viewCamera")->getComponent<accretion::ViewCamera>()) {
      orbit->SetViewDistance(orbit->MinDistance());
    }
    window.frames(30);
    keep(window, "blackhole-3d");
  }
}

}  // namespace
}  // namespace platform
