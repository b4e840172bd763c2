// Canvas scale factors and rectangle geometry at several screen sizes.
//
// Anchors, pivots, offsets, local scales and the scale factor at phone and
// desktop screen sizes.
#include "UiTestScene.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using platform::Canvas;
using platform::CanvasScaleMode;
using platform::Rect;
using platform::RectTransform;
using platform::Vec2;
using platform::Vec3;
using testing_support::TestApp;
using ui_test::element;

namespace {

// Compares the fields one by one, so a failure names the coordinate that is off. The slack of 1e-3
// pixels absorbs float rounding from fractional scales such as 0.59763.
void expectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// Scale mode and match stay at the component's defaults, and the tests below that expect two
// pixels per unit at 2560 x 1440 rest on them. Use ui_test::pixelCanvas where one unit must equal
// one pixel.
Canvas& scaledCanvas(platform::Scene& scene) {
  auto& object = scene.createObject("Canvas");
  object.addComponent<RectTransform>();
  return object.addComponent<Canvas>();  // 1280 x 720 reference, match 0.5
}

}  // namespace

TEST(UiRectTest, ScaleFactorFollowsTheScreenSize) {
  struct Case {
    glm::ivec2 screen;
    CanvasScaleMode mode;
    float match;
    float expected;
  };
  // With match m the expected factor is (width / 1280)^(1 - m) * (height / 720)^m. For 844 x 390
  // at 0.5 that is sqrt(0.6594 * 0.5417) = 0.5976, and swapping the sides leaves the product
  // unchanged. The formula would give 0 for the screen of zero width; 1 is expected there instead.
  const Case cases[] = {
      {{1280, 720}, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1.0f},
      {{2560, 1440}, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 2.0f},
      // Match 0.5 is the geometric mean: the same for a phone in either orientation.
      {{844, 390}, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 0.59763f},
      {{390, 844}, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 0.59763f},
      {{844, 390}, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 844.0f / 1280.0f},
      {{844, 390}, CanvasScaleMode::ScaleWithScreenSize, 1.0f, 390.0f / 720.0f},
      {{844, 390}, CanvasScaleMode::ConstantPixelSize, 0.5f, 1.5f},
      {{0, 720}, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    TestApp test({}, c.screen);
    Canvas& canvas = scaledCanvas(test.scene());
    canvas.scaleMode = c.mode;
    canvas.matchWidthOrHeight = c.match;
    // Set in every case, but only the ConstantPixelSize row may return it; the other rows show
    // that it is ignored when scaling with the screen.
    canvas.constantScaleFactor = 1.5f;
    EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST(UiRectTest, AnchoredElementsKeepTheirPlaceAtEveryScreenSize) {
  const glm::ivec2 screens[] = {{1280, 720}, {2560, 1440}, {844, 390}, {390, 844}};
  for (const glm::ivec2& screen : screens) {
    TestApp test({}, screen);
    platform::Scene& scene = test.scene();
    Canvas& canvas = scaledCanvas(scene);
    platform::Transform* root = &canvas.transform();
    // Bottom-right corner button, 20 units in from both edges.
    auto& corner = element(scene, "Corner", root, {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {160, 80}});
    // Bar along the top, 20 units in from the sides.
    auto& bar = element(scene, "Bar", root, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 60}});
    // Centred panel whose child sits at the panel's upper left.
    auto& panel = element(scene, "Panel", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200}});
    // Y grows upwards, so the -10 moves the label down from the panel's top edge, and the
    // upper-left pivot makes the offset count from the label's own top left.
    auto& label = element(scene, "Label", &panel.transform(), {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 30}});

    const float s = canvas.scaleFactor();
    const float w = static_cast<float>(screen.x);
    const float h = static_cast<float>(screen.y);
    const std::string where = std::to_string(screen.x) + "x" + std::to_string(screen.y);
    SCOPED_TRACE(where);
    // The canvas's own rectangle is the whole screen in pixels, not in canvas units, so it does
    // not involve s.
    expectRect(canvas.gameObject().getComponent<RectTransform>()->screenRect(), {0, 0, w, h});
    // The right edge lies 20 units in and the width is 160, so the left edge is 180 units from the
    // right side. At 2560 x 1440, s is 2 and the rectangle is (2200, 40, 320, 160).
    expectRect(corner.screenRect(), {w - 180 * s, 20 * s, 160 * s, 80 * s});
    // Between spread anchors the size is added to the anchor span: -40 makes the bar 40 units
    // narrower than the screen, and the centred pivot splits that into 20 on each side.
    expectRect(bar.screenRect(), {20 * s, h - 60 * s, w - 40 * s, 60 * s});
    const Vec2 panelMin{w / 2 - 150 * s, h / 2 - 100 * s};
    expectRect(panel.screenRect(), {panelMin.x, panelMin.y, 300 * s, 200 * s});
    // The label's lower edge is the panel's height less the 10-unit gap and its own 30 units, so
    // 160 units up. At 1280 x 720 the panel starts at (490, 260) and the label at (500, 420).
    expectRect(label.screenRect(), {panelMin.x + 10 * s, panelMin.y + (200 - 10 - 30) * s, 100 * s, 30 * s});
  }
}

TEST(UiRectTest, LocalScalesScaleAboutThePivotDownTheChain) {
  TestApp test({}, {1280, 720});
  platform::Scene& scene = test.scene();
  Canvas& canvas = ui_test::pixelCanvas(scene);
  auto& parent = element(scene, "Parent", &canvas.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
  parent.transform().setLocalScale(Vec3(2.0f, 2.0f, 1.0f));
  // Anchored to the parent's lower left, so both its offset of 10 and its size pass through the
  // parent's scale: 440 + 2 * 10 = 460 across and 260 + 2 * 10 = 280 up.
  auto& child = element(scene, "Child", &parent.transform(), {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 20}});

  // The parent doubles about its centre (640, 360): 400 x 200 from (440, 260).
  expectRect(parent.screenRect(), {440, 260, 400, 200});
  // Children's units are doubled too.
  expectRect(child.screenRect(), {460, 280, 100, 40});

  // A child's own scale works about its own pivot (here its lower left).
  child.transform().setLocalScale(Vec3(0.5f, 0.5f, 1.0f));
  // The scales multiply down the chain: 2 * 0.5 = 1, which brings back the plain 50 x 20. The
  // pivot at (460, 280) stays where it was.
  expectRect(child.screenRect(), {460, 280, 50, 20});

  // A mirrored element keeps a normal rectangle; the corners carry the flip.
  child.transform().setLocalScale(Vec3(-1.0f, 1.0f, 1.0f));
  // With the pivot on its left edge, the flipped element extends from x = 460 back to 360. The
  // rectangle starts at the smaller x, so its width stays positive.
  expectRect(child.screenRect(), {360, 280, 100, 40});
  const auto corners = child.worldCorners();
  // Corner 0 is still the element's own lower left, now on the right of the screen rectangle;
  // corner 2 is the one diagonally opposite.
  EXPECT_EQ(corners[0], Vec3(460, 280, 0));
  EXPECT_EQ(corners[2], Vec3(360, 320, 0));

  // The animated offset moves the element without touching its anchored position.
  child.transform().setLocalScale(Vec3(1.0f));
  child.setAnimatedOffset({5, 0});
  // The offset is in the parent's units, so 5 becomes 10 pixels under the doubled parent.
  expectRect(child.screenRect(), {470, 280, 100, 40});
  EXPECT_EQ(child.anchoredPosition(), Vec2(10, 10));
}

TEST(UiRectTest, WorldCornersRunClockwiseFromTheLowerLeft) {
  TestApp test;
  auto& canvas = ui_test::pixelCanvas(test.scene());
  auto& rect = ui_test::box(test.scene(), "Box", &canvas.transform(), {10, 20}, {30, 40});
  const auto corners = rect.worldCorners();
  // The box spans x from 10 to 40 and y from 20 to 60. Corners 0 and 2 are the diagonal, as the
  // mirrored case above relies on.
  EXPECT_EQ(corners[0], Vec3(10, 20, 0));
  EXPECT_EQ(corners[1], Vec3(10, 60, 0));
  EXPECT_EQ(corners[2], Vec3(40, 60, 0));
  EXPECT_EQ(corners[3], Vec3(40, 20, 0));
}

TEST(UiRectTest, OffsetsPlaceStretchedElementsAndMoveOneCornerAtATime) {
  TestApp test;
  auto& canvas = ui_test::pixelCanvas(test.scene());
  auto& parent = ui_test::box(test.scene(), "Parent", &canvas.transform(), {0, 0}, {400, 300});
  auto& child = element(test.scene(), "Child", &parent.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // Each offset is measured from its own anchor corner, so a positive minimum and a negative
  // maximum both pull the edges inwards: 400 - 10 - 30 = 360 wide and 300 - 20 - 40 = 240 high.
  child.setOffsetMin({10, 20});
  child.setOffsetMax({-30, -40});
  expectRect(child.screenRect(), {10, 20, 360, 240});
  EXPECT_EQ(child.offsetMin(), Vec2(10, 20));
  EXPECT_EQ(child.offsetMax(), Vec2(-30, -40));

  // Only the lower-left corner may move. The upper right stays at (370, 260), so the size has to
  // grow; a setter that merely shifted the element would keep 360 x 240.
  child.setOffsetMin({0, 0});
  expectRect(child.screenRect(), {0, 0, 370, 260});
}

TEST(UiRectTest, TranslatingOnScreenConvertsPixelsToTheParentsUnits) {
  TestApp test({}, {2560, 1440});
  Canvas& canvas = scaledCanvas(test.scene());
  auto& rect = element(test.scene(), "Moving", &canvas.transform());
  // Taken before the move, as the expected rectangle is this one shifted by the pixel offset with
  // its size unchanged.
  const Rect before = rect.screenRect();
  rect.translateOnScreen({30, -10});
  EXPECT_EQ(rect.anchoredPosition(), Vec2(15, -5)) << "two pixels per unit at this size";
  expectRect(rect.screenRect(), {before.x + 30, before.y - 10, before.width, before.height});
}

TEST(UiRectTest, DescriptionsCarryTheScreenRectangleAndTheScale) {
  TestApp test({}, {2560, 1440});
  Canvas& canvas = scaledCanvas(test.scene());
  auto& rect = ui_test::box(test.scene(), "Box", &canvas.transform(), {10, 20}, {30, 40});
  nlohmann::json rectOut;
  rect.describe(rectOut);
  // The list is x, y, width, height in screen pixels, each canvas value doubled by the scale of 2.
  // JSON numbers compare by value, so integers here match stored floats.
  EXPECT_EQ(rectOut["screenRect"], nlohmann::json({20, 40, 60, 80}));
  nlohmann::json canvasOut;
  canvas.describe(canvasOut);
  EXPECT_EQ(canvasOut["scaleFactor"], 2);
}
