// The window backend's drawing, judged by the pixels of its screenshots:
// lighting, layers, camera order and clears, glows, orientation, particles,
// the warp grid, the interface, clipping, image effects and the looks of
// planets; no allocation in a settled frame; and timed runs of a busy test
// scene and of the game's main scene (printed, never asserted).
//
// The window is SDL's offscreen driver (drawn by the same OpenGL stack)
// unless SDL_VIDEODRIVER says otherwise, e.g. SDL_VIDEODRIVER=x11 under
// xvfb-run to time the real presentation path. Without a usable driver the
// tests skip with the backend's message. ACCRETION_KEEP_SHOT=PREFIX keeps the
// last frames of the timed scenes and of the planet gallery as PNGs to look at.
#include "platform/Application.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/render/ImageEffect.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/core/Random.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/RunOptions.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Text.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/WarpGrid.hpp"
#include "appearance/looks/ProceduralLooks.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "WindowFixture.hpp"
#include "support/AllocationCounter.hpp"
#include "support/Runner.hpp"
#include "support/SharedLooks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// Screen pixel of a world point under topDownCamera(halfHeight) on a kSmall screen.
glm::ivec2 pixelOf(Vec3 world, float halfHeight) {
  // The height alone sets the scale, for x as well as z: with halfHeight 10 it is 240 / 20 = 12
  // pixels per unit, so world (3, 0, 0) becomes pixel (196, 120). The y counts from the bottom, as
  // Picture::at expects.
  const float perUnit = static_cast<float>(kSmall.y) / (2.0f * halfHeight);
  return {static_cast<int>(static_cast<float>(kSmall.x) * 0.5f + world.x * perUnit),
          static_cast<int>(static_cast<float>(kSmall.y) * 0.5f + world.z * perUnit)};
}

// Both samples lie 3 units from the centre of a sphere of radius 4, so they hit its surface, at x
// = 196 on the side of the light and x = 124 on the far side.
TEST(WindowRenderTest, APlanetShowsADaySideTowardsItsStarAndANightSideAway) {
  Window window([](Scene& scene) {
    topDownCamera(scene, 10.0f);
    sphere(scene, {0, 0, 0}, 8.0f, material(MaterialKind::Lit));
    light(scene, {12, 0, 0}, 40.0f, 1.5f);
  });
  // Has to stand in the test body ahead of any use of the backend: m_backend is null when the
  // window did not open, and the skip returns from the function it is written in.
  OPEN_OR_SKIP(window);
  window.frames(2);
  const Picture picture = window.capture();
  // A Picture starts with width 0, so an empty one ends the test here before its pixels are
  // judged.
  ASSERT_EQ(picture.width, kSmall.x);
  const glm::ivec2 day = pixelOf({3, 0, 0}, 10.0f);
  const glm::ivec2 night = pixelOf({-3, 0, 0}, 10.0f);
  EXPECT_GT(picture.brightness(day.x, day.y), 150.0f);
  EXPECT_LT(picture.brightness(night.x, night.y), 60.0f);
  // Together with the line above this holds the night side between 5 and 60: darker than the day
  // side, yet distinct from the background, which must stay under 3.
  EXPECT_GT(picture.brightness(night.x, night.y), 5.0f) << "the night side keeps a faint ambient light";
  // Outside the sphere: the background.
  EXPECT_LT(picture.brightness(5, 5), 3.0f);
}

TEST(WindowRenderTest, APlanetNoStarReachesStillShowsItsRoundForm) {
  Window window([](Scene& scene) {
    topDownCamera(scene, 10.0f);
    sphere(scene, {0, 0, 0}, 8.0f, material(MaterialKind::Lit));
  });
  OPEN_OR_SKIP(window);
  window.frames(2);
  const Picture picture = window.capture();
  const glm::ivec2 centre = pixelOf({0, 0, 0}, 10.0f);
  // At 3.8 of the radius 4 this is pixel x = 205, just inside the edge at 208, where the surface
  // is turned almost edge-on to the camera. A sample past the edge would compare the centre with
  // the background instead.
  const glm::ivec2 limb = pixelOf({3.8f, 0, 0}, 10.0f);
  EXPECT_GT(picture.brightness(centre.x, centre.y), 60.0f) << "not lost in the dark";
  // The margin of 20 is what tells a shaded ball from an evenly lit disc, which would pass the
  // check above.
  EXPECT_GT(picture.brightness(centre.x, centre.y), picture.brightness(limb.x, limb.y) + 20.0f) << "shaded as a ball";
}

TEST(WindowRenderTest, TheCullingMaskHidesLayersTheCameraDoesNotSee) {
  Window window([](Scene& scene) {
    // The mask is set to a single layer bit, so the other sphere, alike but for its place and
    // layer, must leave the background showing at x = 232.
    topDownCamera(scene, 10.0f).cullingMask = layers::bit(layers::kDefault);
    sphere(scene, {-6, 0, 0}, 4.0f, material(MaterialKind::Unlit), layers::kDefault);
    sphere(scene, {6, 0, 0}, 4.0f, material(MaterialKind::Unlit), layers::kMassiveObjects);
  });
  OPEN_OR_SKIP(window);
  window.frames(1);
  const Picture picture = window.capture();
  const glm::ivec2 seen = pixelOf({-6, 0, 0}, 10.0f);
  const glm::ivec2 hidden = pixelOf({6, 0, 0}, 10.0f);
  EXPECT_GT(picture.brightness(seen.x, seen.y), 250.0f);
  EXPECT_LT(picture.brightness(hidden.x, hidden.y), 3.0f);
}

TEST(WindowRenderTest, CamerasDrawInDepthOrderInsideTheirViewportsWithTheirClears) {
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  struct Case {
    const char* name;
    float secondDepth;
    ClearMode secondClear;
    Vec3 rightHalf;  // expected colour of the second camera's viewport
  };
  // No objects are in these scenes, so the viewport shows clear colours alone. DepthOnly and
  // Nothing therefore expect the same red, and a difference in how they treat depth would not show
  // here. Depth 1 puts the second camera after the first, depth -1 before it.
  const Case cases[] = {
      {"solid colour on top", 1.0f, ClearMode::SolidColor, {0, 0, 255}},
      {"depth only keeps the colour below", 1.0f, ClearMode::DepthOnly, {255, 0, 0}},
      {"nothing keeps the colour below", 1.0f, ClearMode::Nothing, {255, 0, 0}},
      {"drawn first, then covered", -1.0f, ClearMode::SolidColor, {255, 0, 0}},
  };
  // Each case builds and closes its own window. A skip inside the loop leaves the whole test, not
  // just the case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window window([&](Scene& scene) {
      topDownCamera(scene, 10.0f, red);
      Camera& second = topDownCamera(scene, 10.0f, blue);
      second.depth = c.secondDepth;
      second.clearMode = c.secondClear;
      // Left, bottom, width and height as fractions of the screen: x from 160 to 320 of 320. The
      // samples at x = 240 and x = 80 sit in the middle of each half.
      second.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    });
    OPEN_OR_SKIP(window);
    window.frames(1);
    const Picture picture = window.capture();
    // Exact equality works because the clear colours have channels of only 0 or 1, which must
    // arrive as 0 or 255 without blending.
    EXPECT_EQ(picture.at(kSmall.x * 3 / 4, kSmall.y / 2), c.rightHalf);
    EXPECT_EQ(picture.at(kSmall.x / 4, kSmall.y / 2), Vec3(255, 0, 0)) << "the first camera's half";
  }
}

TEST(WindowRenderTest, BrightUnlitBodiesGlowAndDarkOnesDoNot) {
  Window window([](Scene& scene) {
    topDownCamera(scene, 10.0f);
    sphere(scene, {-6, 0, 0}, 3.0f, material(MaterialKind::Unlit, {1.0f, 0.9f, 0.5f, 1.0f}));
    sphere(scene, {6, 0, 0}, 3.0f, material(MaterialKind::Unlit, {0.03f, 0.03f, 0.04f, 1.0f}));
  });
  OPEN_OR_SKIP(window);
  window.frames(1);
  const Picture picture = window.capture();
  // Just outside each body (radius 1.5): the star's glow, and nothing around the dark body.
  const glm::ivec2 besideStar = pixelOf({-6, 0, 2.2f}, 10.0f);
  // z = 2.2 is pixel y = 146, 8 above the body's edge at 138: off the body itself, so light found
  // there has to come from a glow.
  const glm::ivec2 besideHole = pixelOf({6, 0, 2.2f}, 10.0f);
  // The brightest channel of this body is 0.04, about 10 of 255, which leaves some room under the
  // limit of 20 for its centre.
  const glm::ivec2 hole = pixelOf({6, 0, 0}, 10.0f);
  EXPECT_GT(picture.brightness(besideStar.x, besideStar.y), 30.0f);
  EXPECT_LT(picture.brightness(besideHole.x, besideHole.y), 3.0f);
  EXPECT_LT(picture.brightness(hole.x, hole.y), 20.0f) << "the dark core stays dark";
}

TEST(WindowRenderTest, TheScreenshotHasTheTopOfTheScreenAtTheTop) {
  Window window([](Scene& scene) {
    topDownCamera(scene, 10.0f);
    // Placed well off the middle in both directions. A sphere at z = 0 would look the same in a
    // flipped picture and prove nothing.
    sphere(scene, {-10, 0, 7}, 3.0f, material(MaterialKind::Sprite));
  });
  OPEN_OR_SKIP(window);
  window.frames(1);
  const Picture picture = window.capture();
  const glm::ivec2 upperLeft = pixelOf({-10, 0, 7}, 10.0f);
  EXPECT_GT(upperLeft.y, kSmall.y / 2);
  EXPECT_GT(picture.brightness(upperLeft.x, upperLeft.y), 250.0f);
  // The sphere is at y = 204, so its mirror image would be at 240 - 1 - 204 = 35, which must be
  // dark.
  EXPECT_LT(picture.brightness(upperLeft.x, kSmall.y - 1 - upperLeft.y), 3.0f) << "not mirrored vertically";
}

TEST(WindowRenderTest, ParticlesAddLightWhereTheyLive) {
  Window window([](Scene& scene) {
    topDownCamera(scene, 10.0f);
    auto& system = scene.createObject("fx").addComponent<ParticleSystem>();
    // Equal ends turn these ranges into fixed values. With speed 0 the particles stay where they
    // are born and pile up at the origin, and a lifetime of 10 seconds keeps the early ones alive
    // while later ones join them.
    system.settings.startSpeed = {0.0f, 0.0f};
    system.settings.startSize = {3.0f, 3.0f};
    system.settings.startLifetime = {10.0f, 10.0f};
    system.settings.rateOverTime = 120.0f;
    system.settings.startColorA = system.settings.startColorB = {1.0f, 0.5f, 0.2f, 0.5f};
    system.material = material(MaterialKind::Particle);
  });
  OPEN_OR_SKIP(window);
  window.frames(20);
  const Picture picture = window.capture();
  const glm::ivec2 centre = pixelOf({0, 0, 0}, 10.0f);
  EXPECT_GT(picture.brightness(centre.x, centre.y), 200.0f) << "many additive particles on one spot";
  // A particle of size 3 reaches 1.5 units from its centre, so 3 units out is clear of the pile
  // unless particles drift or grow.
  const glm::ivec2 beyond = pixelOf({3, 0, 0}, 10.0f);
  EXPECT_LT(picture.brightness(beyond.x, beyond.y), 3.0f);
}

TEST(WindowRenderTest, TheWarpGridDrawsItsLinesForCamerasThatSeeItsLayer) {
  // The culled run is the control: it shows that the lit pixels of the first run come from the
  // grid and not from something else in the scene.
  for (bool seen : {true, false}) {
    SCOPED_TRACE(seen ? "seen" : "culled");
    Window window([seen](Scene& scene) {
      Camera& camera = topDownCamera(scene, 10.0f);
      // All layers but the grid's, so the camera still draws the rest.
      if (!seen) camera.cullingMask = ~layers::bit(layers::kGrid);
      auto& object = scene.createObject("grid");
      object.setLayer(layers::kGrid);
      auto& grid = object.addComponent<WarpGrid>();
      grid.settings.columns = 16;
      grid.settings.rows = 16;
      grid.settings.spacing = 1.0f;
      grid.settings.baseColor = {0.2f, 0.6f, 1.0f, 1.0f};
    });
    OPEN_OR_SKIP(window);
    window.frames(1);
    const Picture picture = window.capture();
    // Column 8 runs along x = 0.5, from z = -7.5 to 7.5.
    const glm::ivec2 top = pixelOf({0.5f, 0, 6.0f}, 10.0f);
    const glm::ivec2 bottom = pixelOf({0.5f, 0, -6.0f}, 10.0f);
    // A strip 3 pixels wide and 144 high round the column, x from 165 to 167 and y from 48 to 191.
    // A line one pixel wide already lights a third of it, just over the 0.3 asked for, and the
    // rows that cross it add a little.
    const float share = picture.litShare(top.x - 1, bottom.y, top.x + 2, top.y, 40.0f);
    if (seen) {
      EXPECT_GT(share, 0.3f);
    } else {
      EXPECT_EQ(share, 0.0f);
    }
  }
}

// An interface element of `size` canvas units anchored at a corner of its parent.
RectTransform& element(Scene& scene, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  // Anchors and pivot are the same point, so the position is the offset from the parent's corner
  // to the same corner of the element, and the size delta is its full size. Anchor (0, 1),
  // position (10, -10) and size (200, 40) on a 320 x 240 canvas cover x 10 to 210 and y 190 to 230
  // from the bottom.
  RectTransform& rect = RectTransform::create(scene, "element", &parent);
  rect.setAnchors(anchor, anchor);
  rect.setPivot(anchor);
  rect.setAnchoredPosition(position);
  rect.setSizeDelta(size);
  return rect;
}

TEST(WindowRenderTest, CanvasesDrawImagesTextAndClipToMasks) {
  Window window([](Scene& scene) {
    topDownCamera(scene, 10.0f);
    auto& canvasObject = scene.createObject("canvas");
    auto& canvas = canvasObject.addComponent<Canvas>();
    // Keeps canvas units equal to screen pixels, so the checks below can use the layout's own
    // numbers as pixel positions.
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    Transform& root = canvasObject.transform();
    element(scene, root, {0, 0}, {0, 0}, {40, 40}).gameObject().addComponent<Image>().color = {0, 1, 0, 1};
    auto& label = element(scene, root, {0, 1}, {10, -10}, {200, 40}).gameObject().addComponent<Text>();
    label.setText("Accretion 123");
    label.setFontSize(24.0f);
    // A mask over the right half of the screen with a red image across the whole width inside it.
    RectTransform& mask = element(scene, root, {1, 0}, {0, 100}, {160, 40});
    mask.gameObject().addComponent<RectMask>();
    // Anchored to the mask's lower right corner and twice its width, the image spans x 0 to 320
    // while the mask starts at 160. Without clipping, the sample at (80, 120) would be red.
    RectTransform& wide = element(scene, mask.transform(), {1, 0}, {0, 0}, {320, 40});
    wide.gameObject().addComponent<Image>().color = {1, 0, 0, 1};
  });
  OPEN_OR_SKIP(window);
  window.frames(1);
  const Picture picture = window.capture();
  EXPECT_EQ(picture.at(10, 10), Vec3(0, 255, 0)) << "the image at the lower left";
  EXPECT_EQ(picture.at(50, 50), Vec3(0, 0, 0));
  // Text: some ink inside its box near the top left, none right of its words.
  EXPECT_GT(picture.litShare(10, kSmall.y - 50, 210, kSmall.y - 10, 100.0f), 0.05f);
  // Starts 10 pixels right of the label's box, which ends at x = 210, so stray glyphs or text
  // drawn too wide would be caught.
  EXPECT_EQ(picture.litShare(220, kSmall.y - 50, 320, kSmall.y - 10, 20.0f), 0.0f);
  // The red image shows inside the mask (x >= 160) only.
  EXPECT_EQ(picture.at(240, 120), Vec3(255, 0, 0));
  EXPECT_EQ(picture.at(80, 120), Vec3(0, 0, 0));
}

TEST(WindowRenderTest, TheBackendsFontMeasuresTextWhileAWindowIsOpen) {
  // Taken before a window exists, as the value that the last check expects back.
  const float narrow = Text::measure("iiii", 20.0f);
  EXPECT_FLOAT_EQ(narrow, Text::measure("WWWW", 20.0f)) << "the default measure counts characters";
  {
    // The scene stays empty: opening the window is enough to swap the measure, and no frame has to
    // run first.
    Window window([](Scene&) {});
    OPEN_OR_SKIP(window);
    EXPECT_LT(Text::measure("iiii", 20.0f) * 2.0f, Text::measure("WWWW", 20.0f));
    EXPECT_NEAR(Text::measure("é", 20.0f), Text::measure("e", 20.0f), 0.01f) << "one code point, not two bytes";
  }
  // The block above has ended and destroyed its window by now; inside it this would still measure
  // with the backend's font.
  EXPECT_FLOAT_EQ(Text::measure("iiii", 20.0f), narrow) << "restored when the window closes";
}

// Draws pass 0 of its material from the source into the destination.
class Refraction final : public ImageEffect {
  ACCRETION_COMPONENT(Refraction)
 public:
  // Made along with the component, so a caller can set its parameters right after addComponent,
  // before the first frame is drawn.
  MaterialPtr look = material(MaterialKind::ImageEffect);
  void onRenderImage(ImageEffectContext& context) override {
    // The target has to be chosen before the quad is drawn, since the draw goes to whichever
    // target is set.
    context.setRenderTarget(context.destination());
    context.drawFullScreenQuad(*look, 0);
  }
};

TEST(WindowRenderTest, ImageEffectsRefractByStrengthAndCopyAtZero) {
  const auto scene = [](float strength, bool withEffect) {
    // Captures by value: strength and withEffect are parameters of the outer lambda and are gone
    // by the time a Window calls the returned one.
    return [=](Scene& built) {
      Camera& camera = topDownCamera(built, 10.0f, {0.05f, 0.05f, 0.1f, 1.0f});
      // Five spheres at x = -8, -4, 0, 4 and 8, with z alternating between 0 and 2 and red rising
      // from 0.3 to 0.9. Shifting pixels of a plain background would change nothing, so the
      // picture needs edges and differing colours.
      for (int i = 0; i < 5; ++i) {
        sphere(built, {-8.0f + 4.0f * static_cast<float>(i), 0, 2.0f * static_cast<float>(i % 2)}, 3.0f,
               material(MaterialKind::Unlit, {0.3f + 0.15f * static_cast<float>(i), 0.6f, 0.9f, 1.0f}));
      }
      if (withEffect) camera.gameObject().addComponent<Refraction>().look->setFloat("_Strength", strength);
    };
  };
  Window plain(scene(0.0f, false));
  OPEN_OR_SKIP(plain);
  plain.frames(1);
  const Picture reference = plain.capture();
  Window copy(scene(0.0f, true));
  // An assertion rather than a skip: the first window has opened, so a driver is present and a
  // second window that does not open is a real failure.
  ASSERT_TRUE(copy.open());
  ASSERT_TRUE(copy.app().supportsImageEffects());
  copy.frames(1);
  // Compares the pictures byte for byte, which works because nothing in the scene moves and each
  // window has run exactly one frame. Animating the scene would break it.
  EXPECT_EQ(copy.capture().rgb, reference.rgb) << "strength 0 is the identity";
  Window bent(scene(1.0f, true));
  ASSERT_TRUE(bent.open());
  bent.frames(1);
  EXPECT_NE(bent.capture().rgb, reference.rgb);
}

// Sets its object circling the origin, as bodies in orbit do.
class Orbit final : public Component {
  ACCRETION_COMPONENT(Orbit)
 public:
  float speed = 0.2f;  // radians per second
 protected:
  void onUpdate() override {
    // Turns the current position about the y axis by speed times the frame's time, so the pace
    // does not depend on the frame rate. Distance and height are kept: from (1, 0, 0) a quarter
    // turn leads to (0, 0, 1). The centre is always the world origin.
    const float angle = speed * app().time().deltaTime();
    const Vec3 p = transform().position();
    transform().setPosition({p.x * std::cos(angle) - p.z * std::sin(angle), p.y,
                             p.x * std::sin(angle) + p.z * std::cos(angle)});
  }
};

// Pushes the grid where its object is, as heavy bodies do.
class Dent final : public Component {
  ACCRETION_COMPONENT(Dent)
 public:
  float strength = 50.0f;
 protected:
  void onUpdate() override {
    // The grid is looked up at each update, and a scene without one is left alone. The force is
    // added again every time, so a dent lasts as long as its body keeps pushing.
    if (WarpGrid* grid = WarpGrid::findInstance()) {
      grid->addRadialForce(transform().position(), strength, 40.0f, {0.9f, 0.6f, 0.3f, 0.8f}, true);
    }
  }
};

// The busy scene of a game in full swing: a star, 250 bodies of a few looks
// (some with cloud shells, a few ringed), a black hole, a 128 x 128 grid, a
// few hundred particles and an interface of 40 panels with 40 labels.
void buildBusyScene(Scene& scene) {
  // This seed and the one of the random numbers below are fixed, so runs draw the same scene and
  // their times can be compared.
  accretion::ProceduralLooks textures(7);
  auto& cameraObject = scene.createObject("camera");
  auto& camera = cameraObject.addComponent<Camera>();
  camera.orthographic = true;
  // Half the height of the view, which at 1280 x 720 shows 200 units by about 355.6. Bodies circle
  // up to 160 units out, so some pass out of view at the top and bottom.
  camera.orthographicSize = 100.0f;
  camera.farClipPlane = 2000.0f;
  camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  cameraObject.transform().setPosition({0.0f, 500.0f, 0.0f});
  cameraObject.transform().setEulerAngles({90.0f, 0.0f, 0.0f});

  auto& gridObject = scene.createObject("grid");
  gridObject.setLayer(layers::kGrid);
  // Below the bodies' plane at y = 0 and so behind them for the camera at y = 500; 520 units away
  // is well within its far plane.
  gridObject.transform().setPosition({0.0f, -20.0f, 0.0f});
  auto& grid = gridObject.addComponent<WarpGrid>();
  grid.settings.columns = 128;
  grid.settings.rows = 128;
  // 127 gaps of 2.8 make 355.6 units, the width of the view at 1280 x 720. Changing the count or
  // the spacing alone would leave a margin or push lines out of sight.
  grid.settings.spacing = 2.8f;

  auto& star = sphere(scene, {0, 0, 0}, 14.0f, material(MaterialKind::Unlit, Color(1.0f), textures.look("star/yellow")));
  star.gameObject().addComponent<Dent>().strength = 80.0f;
  light(scene, {0, 0, 0}, 400.0f, 1.6f).transform().setParent(&star.transform(), false);
  // The strength here has the opposite sign to the star's, so the grid is pushed both ways in one
  // scene.
  sphere(scene, {70, 0, -40}, 8.0f, material(MaterialKind::Unlit, Color(1.0f), textures.look("blackhole")))
      .gameObject().addComponent<Dent>().strength = -60.0f;

  // The bodies take turns with these five materials by i % 5, so 50 renderers share each one;
  // changing a material here changes all of its bodies.
  const MaterialPtr looks[] = {
      material(MaterialKind::Lit, Color(1.0f), textures.look("rock/grey")),
      material(MaterialKind::Lit, Color(1.0f), textures.look("gas/teal")),
      material(MaterialKind::Lit, Color(1.0f), textures.look("lava")),
      material(MaterialKind::Atmosphere, Color(1.0f), textures.look("temperate")),
      material(MaterialKind::Lit, Color(1.0f), textures.look("ice")),
  };
  const MaterialPtr clouds = material(MaterialKind::Transparent, {1, 1, 1, 0.8f}, textures.look("clouds"));
  const MaterialPtr rings = material(MaterialKind::Transparent, Color(1.0f), textures.look("ring/saturn"));
  const MeshPtr ringMesh = meshes::ring(0.55f, 1.0f);
  Random random(7);
  for (int i = 0; i < 250; ++i) {
    // Angle, distance and size are drawn in this order for each body. Adding, dropping or
    // reordering a draw shifts all later values and gives a different scene.
    const float angle = random.range(0.0f, 6.2831853f);
    const float distance = random.range(18.0f, 160.0f);
    const float size = random.range(1.0f, 5.0f);
    const Vec3 position{std::cos(angle) * distance, 0.0f, std::sin(angle) * distance};
    MeshRenderer& body = sphere(scene, position, size, looks[i % 5]);
    // Dividing by the distance gives all bodies the same speed of 8 units per second along their
    // path: about 0.44 radians per second at 18 units, 0.05 at 160.
    body.gameObject().addComponent<Orbit>().speed = 8.0f / distance;
    // True for i = 3, 28 and so on to 228: ten bodies, all with the atmosphere material since i %
    // 5 is 3. The shell is 6% larger to lie outside the surface, and is a child of the body so
    // that it follows the orbit.
    if (i % 25 == 3) {
      sphere(scene, position, size * 1.06f, clouds).transform().setParent(&body.transform());
    }
    // True for i = 7, 57, 107, 157 and 207. The five rings share one mesh and one material, and as
    // children they take their size from their body.
    if (i % 50 == 7) {
      auto& ring = scene.createObject("ring", &body.transform());
      ring.transform().setLocalScale(Vec3(2.4f));
      ring.transform().setLocalEulerAngles({20.0f, 0.0f, 0.0f});
      auto& renderer = ring.addComponent<MeshRenderer>();
      renderer.mesh = ringMesh;
      renderer.setSharedMaterial(rings);
    }
    // 25 bodies push the grid besides the star and the black hole, which makes 27 radial forces at
    // each update.
    if (i % 10 == 0) body.gameObject().addComponent<Dent>().strength = 20.0f;
  }

  auto& fx = scene.createObject("fx");
  fx.transform().setPosition({70, 0, -40});
  auto& particles = fx.addComponent<ParticleSystem>();
  particles.settings.shape.kind = ParticleShapeKind::Circle;
  particles.settings.shape.radius = 6.0f;
  particles.settings.startSpeed = {1.0f, 3.0f};
  particles.settings.startSize = {0.8f, 2.0f};
  particles.settings.startLifetime = {2.0f, 4.0f};
  // 150 a second living 3 seconds on average settle at about 450 particles, but only once the
  // scene has run for the longest lifetime, 4 seconds.
  particles.settings.rateOverTime = 150.0f;
  particles.settings.orbitalSpeed = 90.0f;
  particles.settings.startColorA = {1.0f, 0.6f, 0.2f, 0.6f};
  particles.settings.startColorB = {0.6f, 0.3f, 1.0f, 0.6f};
  particles.material = material(MaterialKind::Particle);

  auto& canvasObject = scene.createObject("canvas");
  canvasObject.addComponent<Canvas>();
  const TexturePtr rounded = textures.look("ui/rounded");
  for (int i = 0; i < 40; ++i) {
    const bool left = i < 20;
    const Vec2 anchor{left ? 0.0f : 1.0f, 1.0f};
    // Two columns of 20 hang from the upper corners. A step of 34 with panels 28 high leaves gaps
    // of 6, and the last row starts at -12 - 34 * 19 = -658 and ends at -686.
    RectTransform& panel = element(scene, canvasObject.transform(), anchor,
                                   {left ? 12.0f : -12.0f, -12.0f - 34.0f * static_cast<float>(i % 20)}, {150, 28});
    auto& image = panel.gameObject().addComponent<Image>();
    image.texture = rounded;
    image.type = ImageType::Sliced;
    image.border = Vec4(16.0f);
    image.color = {0.12f, 0.16f, 0.28f, 0.85f};
    RectTransform& caption = RectTransform::create(scene, "label", &panel.transform());
    // Anchored to opposite corners, the caption stretches with its panel, and the size delta is
    // then a difference, not a size: 150 - 16 = 134 wide and the full 28 high.
    caption.setAnchors({0, 0}, {1, 1});
    caption.setSizeDelta({-16, 0});
    auto& text = caption.gameObject().addComponent<Text>();
    text.setText("Body " + std::to_string(i + 1) + " · 1.2e3 kg");
    text.setFontSize(15.0f);
    text.alignment = TextAnchor::MiddleLeft;
  }
}

// Runs `measured` frames after `warmUp` and prints their cost; returns the last picture.
// A sanitizer build still runs the frames (for its checks) but fewer: its times mean nothing.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kWarmUpFrames = 5, kMeasuredFrames = 20;
#else
constexpr int kWarmUpFrames = 30, kMeasuredFrames = 300;
#endif

// `beforeFrame`, when given, runs before each frame.
Picture timeFrames(Window& window, const char* what, const std::function<void()>& beforeFrame = {},
                   int warmUp = kWarmUpFrames, int measured = kMeasuredFrames) {
  // These frames are not profiled, and beforeFrame is not called for them; it starts with the
  // first measured one.
  window.frames(warmUp);
  std::vector<double> totals;
  double render = 0.0, everythingElse = 0.0;
  for (int i = 0; i < measured; ++i) {
    if (beforeFrame) beforeFrame();
    // One frame at a time, since lastProfile holds just the latest frame.
    window.frames(1);
    const FrameProfile& profile = window.app().lastProfile();
    totals.push_back(profile.total);
    render += profile.render;
    everythingElse += profile.total - profile.render;
  }
  double total = 0.0;
  for (double t : totals) total += t;
  // Sorted for the median and the 95th percentile, read by index: of 300 frames those are entries
  // 150 and 285, while of 20 the latter is entry 19, the slowest. At least one frame has to be
  // measured, or these reads leave the vector.
  std::sort(totals.begin(), totals.end());
  const double frames = static_cast<double>(measured);
  std::printf("[ frames   ] %s, %d frames: %.2f ms per frame (%.1f fps), median %.2f ms, p95 %.2f ms; "
              "drawing %.2f ms, everything else %.2f ms\n",
              what, measured, total / frames * 1e3, frames / total, totals[totals.size() / 2] * 1e3,
              totals[totals.size() * 95 / 100] * 1e3, render / frames * 1e3, everythingElse / frames * 1e3);
  // Printed only if the backend reports a cost. A value of 1 means that each screen pixel was
  // drawn once on average; the max keeps a count of zero pixels from dividing by zero.
  if (const std::optional<DrawCost> cost = window.backend().lastDrawCost()) {
    std::printf("[ frames   ] %s: %d draw calls, %.2f fragments per screen pixel\n", what, cost->drawCalls,
                static_cast<double>(cost->fragments) / static_cast<double>(std::max<int64_t>(cost->screenPixels, 1)));
  }
  // For looking at the result by eye.
  if (const char* keep = std::getenv("ACCRETION_KEEP_SHOT")) {
    // The number of objects in the scene is part of the name, which keeps scenes of different
    // sizes from overwriting each other's pictures.
    EXPECT_TRUE(window.save(std::string(keep) + "-" + std::to_string(window.app().scene()->objects().size()) + ".png"));
  }
  return window.capture();
}

TEST(WindowRenderTest, ABusySceneDrawsAndReportsItsFrameCost) {
  Window window(buildBusyScene, {1280, 720});
  OPEN_OR_SKIP(window);
  const Picture picture = timeFrames(window, "busy test scene 1280x720");
  ASSERT_EQ(picture.width, 1280);
  // 5% of the 1280 x 720 pixels is 46080, enough to show that something was drawn; the frame times
  // themselves decide nothing.
  EXPECT_GT(picture.litShare(0, 0, 1280, 720, 30.0f), 0.05f);
}

// Planets of every look in perspective, lit from the left by a star out of view.
TEST(WindowRenderTest, PlanetsShowTheirLooksInPerspective) {
  const glm::ivec2 size{640, 360};
  constexpr float kRadius = 1.75f;
  // Centres 5 units apart with bodies 3.5 wide leave gaps of 1.5, so samples a little beside a
  // body do not land on its neighbour. The hole sits higher and further back.
  const Vec3 bare{-7.5f, 0, 0}, rimmed{-2.5f, 0, 0}, clouded{2.5f, 0, 0}, ringed{7.5f, 0, 0}, hole{0.0f, 4.5f, 4.0f};
  Window window(
      [&](Scene& scene) {
        accretion::ProceduralLooks textures(7);
        auto& camera = scene.createObject("camera").addComponent<Camera>();
        camera.fieldOfView = 40.0f;
        camera.backgroundColor = {0.01f, 0.012f, 0.03f, 1.0f};
        camera.transform().setPosition({0.0f, 3.0f, -24.0f});
        camera.transform().lookAt({0.0f, 0.0f, 0.0f});
        light(scene, {-60.0f, 5.0f, 0.0f}, 200.0f, 1.6f);
        // The bare, rimmed and clouded bodies share this map, so a difference between them at the
        // same spot comes from the rim or the clouds.
        const TexturePtr earth = textures.look("planet/earth");
        sphere(scene, bare, 2.0f * kRadius, material(MaterialKind::Lit, Color(1.0f), earth));
        auto atmosphere = material(MaterialKind::Atmosphere, Color(1.0f), earth);
        atmosphere->setColor("_RimColor", {0.5f, 0.7f, 1.0f, 1.0f});
        sphere(scene, rimmed, 2.0f * kRadius, atmosphere);
        sphere(scene, clouded, 2.0f * kRadius, material(MaterialKind::Lit, Color(1.0f), earth));
        // 2.1 against 2.0 radii across: a shell 5% larger than the body, so that it covers the
        // surface instead of sharing it.
        sphere(scene, clouded, 2.1f * kRadius, material(MaterialKind::Transparent, Color(1.0f), textures.look("clouds")));
        MeshRenderer& saturn =
            sphere(scene, ringed, 2.0f * kRadius, material(MaterialKind::Lit, Color(1.0f), textures.look("planet/saturn")));
        auto& ring = scene.createObject("ring", &saturn.transform());
        ring.transform().setLocalScale(Vec3(2.4f));
        ring.transform().setLocalEulerAngles({-15.0f, 0.0f, 0.0f});
        auto& rings = ring.addComponent<MeshRenderer>();
        rings.mesh = meshes::ring(0.55f, 1.0f);
        rings.setSharedMaterial(material(MaterialKind::Transparent, Color(1.0f), textures.look("ring/saturn")));
        sphere(scene, hole, 2.0f * kRadius, material(MaterialKind::Unlit, Color(1.0f), textures.look("blackhole")));
      },
      size);
  OPEN_OR_SKIP(window);
  window.frames(2);
  const Picture picture = window.capture();
  if (const char* keep = std::getenv("ACCRETION_KEEP_SHOT")) {
    EXPECT_TRUE(window.save(std::string(keep) + "-gallery.png"));
  }
  const Camera& camera = *window.scene().findObject("camera")->getComponent<Camera>();
  // Brightness at a fraction of the radius to the side of a body's centre (negative: left).
  const auto at = [&](Vec3 centre, float side) {
    // Steps along the camera's own right axis, so the sample moves sideways on the screen however
    // the camera is turned. A side of 0.6 is 1.05 units, inside the disc; past 1 it is beside the
    // body.
    const Vec3 point = camera.worldToScreenPoint(centre + camera.transform().right() * (side * kRadius));
    return picture.brightness(static_cast<int>(point.x), static_cast<int>(point.y));
  };
  EXPECT_GT(at(bare, -0.6f), at(bare, 0.6f) + 30.0f) << "day side left, towards the light";
  // 0.93 is close to the right edge, away from the light, where the plain body is dark and the rim
  // colour has to supply the difference.
  EXPECT_GT(at(rimmed, 0.93f), at(bare, 0.93f) + 20.0f) << "the rim glows even on the night side";
  // Two spots are added up, so a gap in the clouds over one of them need not decide the result.
  EXPECT_GT(at(clouded, 0.0f) + at(clouded, -0.5f), at(bare, 0.0f) + at(bare, -0.5f)) << "white clouds over the day side";
  // 1.6 radii is 2.8 units from the centre, x = 4.7, past the planet's edge but short of the
  // clouded neighbour, whose shell ends near 4.3.
  EXPECT_GT(at(ringed, -1.6f), 25.0f) << "the ring beyond the disc, left";
  EXPECT_GT(at(ringed, 1.6f), 25.0f) << "and right";
  EXPECT_LT(at(hole, 0.0f), 60.0f) << "a dark core";
  // Compared with a corner of the same picture, as the background here is a dark blue and not
  // black.
  EXPECT_LE(at(hole, 1.4f), picture.brightness(5, 5) + 2.0f) << "no glow around a dark body";
}

TEST(WindowRenderTest, DrawingASettledFrameAllocatesNothing) {
  Window window(buildBusyScene, {1280, 720});
  OPEN_OR_SKIP(window);
  window.frames(10);
  // Calls render directly and not runFrame, so the scene does not move on: bodies, particles and
  // texts stay as they are, and nothing new has to be prepared in the counted draws.
  window.backend().render(window.app());  // the same frame again: every glyph and upload is made
  // Counting starts with this object, so it has to be made after the extra draw above, whose
  // allocations are allowed.
  testing_support::AllocationCounter counter;
  for (int i = 0; i < 3; ++i) window.backend().render(window.app());
  EXPECT_EQ(counter.stop(), 0);
}

// The game's main scene with bodies in orbit around its star, topped up to
// 250 as they merge, timed as it runs.
TEST(WindowRenderTest, TheMainSceneWithABusySkyReportsItsFrameCost) {
  // This constructor starts with an empty build list, so loadGame has to follow before there is a
  // game scene to run.
  Window window(RunOptions{});
  OPEN_OR_SKIP(window);
  ASSERT_TRUE(window.loadGame("main"));
  window.frames(5);
  auto* registry = accretion::GravityManager::Instance();
  ASSERT_NE(registry, nullptr);
  accretion::GravityForce* star = registry->getLargestObject();
  ASSERT_NE(star, nullptr);
  // Has to stay above the 250 that fill aims for: its loop ends only when the registry holds that
  // many, and would not end if new bodies were refused.
  registry->ChangeMaxObjects(400);
  // Position and mass are copied once and the star is not touched again. Bodies added later circle
  // this starting point, even if the star has moved or grown since.
  const Vec3 centre = star->transform().position();
  const float starMass = star->myRigidbody->mass();
  Random random(7);
  const auto fill = [&] {
    while (registry->objects.size() < 250) {
      const float angle = random.range(0.0f, 6.2831853f);
      const float distance = random.range(40.0f, 160.0f);
      const Vec3 outward{std::cos(angle), 0.0f, std::sin(angle)};
      // The speed of a circular orbit, the square root of G * M / r: a body at 160 units gets half
      // the speed of one at 40. The direction (-z, 0, x) is at right angles to outward and of
      // length 1, so a body on the +x side starts towards +z.
      const float speed = std::sqrt(accretion::GravityForce::gravConstant * starMass / distance);
      registry->CreateObject(centre + outward * distance, Vec3(-outward.z, 0.0f, outward.x) * speed,
                             random.range(1.0f, 40.0f));
    }
  };
  fill();
  size_t fewest = registry->objects.size();
  const auto topUp = [&] {
    // Taken before the refill, so it records what the frame before left after its merges. The
    // first call also sees the losses of the whole warm-up, which runs without refills.
    fewest = std::min(fewest, registry->objects.size());
    fill();
  };
  const Picture picture = timeFrames(window, "main scene, 250 bodies, 1280x720", topUp);
  std::printf("[ frames   ] between %zu and 250 bodies at the frames' ends\n", fewest);
  EXPECT_GT(picture.litShare(0, 0, 1280, 720, 30.0f), 0.02f);
}

}  // namespace
}  // namespace platform
