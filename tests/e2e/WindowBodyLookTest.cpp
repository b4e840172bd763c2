// How bodies read on screen, judged by the pixels of the window's
// screenshots: a body far away is still drawn as a lit ball at its least
// size, in both kinds of camera, and one no star reaches keeps its colour; a
// star's surface is limb-darkened plasma with a glow that grows with it, and
// a dark body that shares its material is not.
// ACCRETION_KEEP_SHOT=PREFIX keeps the close-ups as PNGs to look at.
#include "WindowFixture.hpp"

#include "appearance/looks/ProceduralLooks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace platform {
namespace {

constexpr glm::ivec2 kScreen{1280, 720};

// Mean brightness of the (2 r + 1)^2 pixels around a screen point.
float meanBrightness(const Picture& picture, Vec3 screen, int r) {
  float sum = 0.0f;
  int count = 0;
  for (int y = -r; y <= r; ++y) {
    for (int x = -r; x <= r; ++x) {
      sum += picture.brightness(static_cast<int>(screen.x) + x, static_cast<int>(screen.y) + y);
      ++count;
    }
  }
  return sum / static_cast<float>(count);
}

Camera& perspectiveCamera(Scene& scene, Vec3 position, Vec3 target) {
  auto& camera = scene.createObject("camera").addComponent<Camera>();
  camera.fieldOfView = 40.0f;
  camera.farClipPlane = 5000.0f;
  camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  camera.transform().setPosition(position);
  camera.transform().lookAt(target);
  return camera;
}

TEST(WindowBodyLookTest, AFarBodyIsDrawnAtItsLeastSizeWithALitAndADarkHalf) {
  struct Case {
    const char* name;
    bool perspective;
    float leastPixels;
    bool bothHalvesShow;  // at 4 px either side of the centre
  };
  const Case cases[] = {
      {"top-down, least size", false, 12.0f, true},
      {"perspective, least size", true, 12.0f, true},
      {"top-down, true size of about a pixel", false, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A ball one unit across, 400 units from the camera, lit from screen right.
    Window window(
        [&](Scene& scene) {
          if (c.perspective) {
            perspectiveCamera(scene, {0.0f, 400.0f, -1.0f}, {0.0f, 0.0f, 0.0f});
          } else {
            topDownCamera(scene, 300.0f).farClipPlane = 1000.0f;
          }
          sphere(scene, {0, 0, 0}, 1.0f, material(MaterialKind::Lit, {0.8f, 0.7f, 0.6f, 1.0f})).minimumPixels =
              c.leastPixels;
          light(scene, {60, 0, 0}, 400.0f, 1.5f);
        },
        kScreen);
    OPEN_OR_SKIP(window);
    window.frames(2);
    const Picture picture = window.capture();
    const Camera& camera = *window.scene().findObject("camera")->getComponent<Camera>();
    const Vec3 centre = camera.worldToScreenPoint({0, 0, 0});
    const Vec3 right = camera.worldToScreenPoint(camera.transform().right());
    const float side = right.x > centre.x ? 1.0f : -1.0f;  // screen direction of the light
    const float day = picture.brightness(static_cast<int>(centre.x + 4.0f * side), static_cast<int>(centre.y));
    const float night = picture.brightness(static_cast<int>(centre.x - 4.0f * side), static_cast<int>(centre.y));
    const float background = picture.brightness(5, 5);
    if (c.bothHalvesShow) {
      EXPECT_GT(day, 120.0f) << "the lit half, towards the star";
      EXPECT_GT(day, night + 60.0f) << "a terminator between the halves";
      EXPECT_GT(night, background) << "the night half is dark, not missing";
      EXPECT_LE(picture.brightness(static_cast<int>(centre.x + 9.0f * side), static_cast<int>(centre.y)),
                background + 2.0f)
          << "no larger than the least size";
    } else {
      EXPECT_LE(day, background + 2.0f) << "a pixel-wide ball covers nothing 4 pixels out";
    }
  }
}

TEST(WindowBodyLookTest, ABodyNoStarReachesKeepsItsColour) {
  // A tan giant with no light in the scene: the fill shows its colour, not a dim brown ball.
  Window window([](Scene& scene) {
    topDownCamera(scene, 10.0f);
    sphere(scene, {0, 0, 0}, 8.0f, material(MaterialKind::Atmosphere, {0.7f, 0.55f, 0.4f, 1.0f}));
  });
  OPEN_OR_SKIP(window);
  window.frames(2);
  const Picture picture = window.capture();
  const Vec3 centre = picture.at(kSmall.x / 2, kSmall.y / 2);
  EXPECT_GT(centre.r, 110.0f);
  EXPECT_GT(centre.r, centre.b + 30.0f) << "still tan";
}

// A star of radius `radius` at the origin seen from straight above, and a
// dark ball (as a black hole is) of the same material, to its right.
void buildStars(Scene& scene, float radius) {
  accretion::ProceduralLooks looks(7);
  topDownCamera(scene, 20.0f);
  for (auto [x, colour] : {std::pair{-6.0f, Color(1.0f)}, std::pair{10.0f, Color(0.03f, 0.03f, 0.04f, 1.0f)}}) {
    const MaterialPtr plasma = material(MaterialKind::Unlit, colour, looks.look("star/yellow"));
    plasma->setFloat("_Plasma", 1.0f);
    sphere(scene, {x, 0, 0}, 2.0f * radius, plasma);
  }
}

TEST(WindowBodyLookTest, AStarIsLimbDarkenedPlasmaWithAGlowThatGrowsWithIt) {
  struct Glow {
    float radius;
    float nearLimb = 0.0f;  // mean brightness 1.3 radii from the centre
  };
  Glow glows[] = {{2.0f}, {4.0f}};
  for (Glow& glow : glows) {
    SCOPED_TRACE("radius " + std::to_string(glow.radius));
    Window window([&](Scene& scene) { buildStars(scene, glow.radius); }, kScreen);
    OPEN_OR_SKIP(window);
    window.frames(2);
    const Picture picture = window.capture();
    if (const char* keep = std::getenv("ACCRETION_KEEP_SHOT")) {
      EXPECT_TRUE(window.save(std::string(keep) + "-stars-" + std::to_string(static_cast<int>(glow.radius)) + ".png"));
    }
    const Camera& camera = *window.scene().findObject("camera")->getComponent<Camera>();
    const auto at = [&](float x, float z, int r) { return meanBrightness(picture, camera.worldToScreenPoint({x, 0, z}), r); };
    const float centre = at(-6.0f, 0.0f, 3);
    const float limb = at(-6.0f, 0.93f * glow.radius, 2);
    EXPECT_GT(centre, 200.0f);
    EXPECT_GT(centre, limb + 25.0f) << "darker towards the limb";
    // Plasma, not a flat disc: the surface varies across the middle (in
    // blue, which the warm light does not saturate).
    float lowest = 255.0f, highest = 0.0f;
    for (float x = -0.5f; x <= 0.5f; x += 0.05f) {
      const Vec3 point = camera.worldToScreenPoint({-6.0f + x * glow.radius, 0.0f, 0.0f});
      const float blue = picture.at(static_cast<int>(point.x), static_cast<int>(point.y)).b;
      lowest = std::min(lowest, blue);
      highest = std::max(highest, blue);
    }
    EXPECT_GT(highest - lowest, 15.0f);
    glow.nearLimb = at(-6.0f, -1.3f * glow.radius, 1);
    EXPECT_GT(glow.nearLimb, 25.0f) << "a corona beyond the limb";
    // The dark ball keeps its dark texture and has no glow.
    EXPECT_LT(at(10.0f, 0.0f, 2), 20.0f);
    EXPECT_LT(at(10.0f, -1.3f * glow.radius, 1), 3.0f);
  }
  EXPECT_NEAR(glows[0].nearLimb, glows[1].nearLimb, 0.25f * glows[1].nearLimb)
      << "the glow is as strong at the same number of radii: its size follows the star's";
}

}  // namespace
}  // namespace platform
