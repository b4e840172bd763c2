// The velocity arrow: its roll, stretch, thickness and tint.
#include "support/GameFixture.hpp"

#include "appearance/ArrowController.hpp"
#include "platform/render/Renderer.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using accretion::ArrowController;
using platform::Vec3;
using testing_support::GameFixture;

// Checks the arrow at two levels: FullAngle alone as a pure function, then the scene's own arrow
// driven through SetVector. The fixture finds and activates that arrow, draw() sets a drag and
// runs two frames, and the tests read the resulting transforms and sprite colours back. Expected
// colours come from the arrow's own gradient, so the tests fix where it is sampled and not which
// colours it holds.
TEST(ArrowAngleTest, TheRollIsMeasuredFromTheLeftAboutTheForwardAxis) {
  const Vec3 left{-1.0f, 0.0f, 0.0f};
  struct Case {
    Vec3 drag;
    float roll;
  };
  // Down is a quarter turn counter-clockwise from left, hence +90, and up is -90. The diagonal (3,
  // 3) shows that length does not matter, and a zero drag, which has no direction, must give 0.
  for (const Case& c : {Case{{1, 0, 0}, 180.0f}, Case{{0, -1, 0}, 90.0f}, Case{{0, 1, 0}, -90.0f}, Case{{-1, 0, 0}, 0.0f},
                        Case{{-1, -1, 0}, 45.0f}, Case{{3, 3, 0}, -135.0f}, Case{{0, 0, 0}, 0.0f}}) {
    EXPECT_NEAR(ArrowController::FullAngle(c.drag, left), c.roll, 1e-3f)
        << "drag (" << c.drag.x << ", " << c.drag.y << ")";
  }
}

// Holds a running game and a plain pointer to the arrow its scene owns. The pointer stays null if
// the object or component is not found, so each test asserts it before calling draw() or a reader,
// which dereference it unchecked.
class ArrowTest : public ::testing::Test {
 protected:
  ArrowTest() {
    platform::SceneObject* object = game.scene().findObjectIncludingInactive("arrowController");
    arrow = object ? object->getComponent<ArrowController>() : nullptr;
    if (arrow) arrow->gameObject().setActive(true);
  }
  // Draws a drag from `from` by `drag` (interface world units). The head is
  // placed before the root turns, so it sits on the tip from the second frame
  // of an unchanged roll on.
  void draw(Vec3 from, Vec3 drag) {
    arrow->SetVector(from, from + drag);
    game.frames(2);
  }
  float roll() const { return arrow->transform().eulerAngles().z; }
  Vec3 bodyScale() const { return arrow->arrowBody->localScale(); }
  Vec3 headScale() const { return arrow->arrowHead->localScale(); }
  platform::Color tint(size_t sprite) const { return arrow->sprites[sprite]->color; }

  GameFixture game;
  ArrowController* arrow = nullptr;
};

TEST_F(ArrowTest, BothEndsMoveOneUnitForwardAndTheArrowSpansThem) {
  ASSERT_NE(arrow, nullptr);
  draw({1.0f, 2.0f, 0.0f}, {0.5f, 0.0f, 0.0f});
  // Only z changes, from 0 to 1. Both ends shift alike, so the direction stays equal to the drag.
  EXPECT_EQ(arrow->origin, (Vec3{1.0f, 2.0f, 1.0f}));
  EXPECT_EQ(arrow->end, (Vec3{1.5f, 2.0f, 1.0f}));
  EXPECT_EQ(arrow->direction, (Vec3{0.5f, 0.0f, 0.0f}));
  EXPECT_NEAR(glm::distance(arrow->transform().position(), arrow->origin), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(arrow->arrowHead->position(), arrow->end), 0.0f, 1e-5f);
}

TEST_F(ArrowTest, TheArrowTurnsAlongTheDragAndKeepsItsRollForAZeroDrag) {
  ASSERT_NE(arrow, nullptr);
  struct Case {
    Vec3 drag;
    float roll;
  };
  for (const Case& c : {Case{{1, 0, 0}, 180.0f}, Case{{0, -1, 0}, 90.0f}, Case{{0, 1, 0}, -90.0f}, Case{{-1, 0, 0}, 0.0f}}) {
    draw(Vec3{0.0f}, c.drag);
    // Euler angles come back in [0, 360).
    const float difference = std::remainder(roll() - c.roll, 360.0f);
    // A wanted roll of -90 read back as 270 differs by 360, and the remainder turns that into 0.
    EXPECT_NEAR(difference, 0.0f, 1e-2f) << "drag (" << c.drag.x << ", " << c.drag.y << ")";
  }
  const float before = roll();
  draw({2.0f, 2.0f, 0.0f}, Vec3{0.0f});
  EXPECT_NEAR(std::remainder(roll() - before, 360.0f), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(bodyScale().x, 0.0f);
  // A zero drag flattens the length to nothing, but the thickness stops at its lower limit of 0.2.
  EXPECT_FLOAT_EQ(bodyScale().y, 0.2f);
  EXPECT_EQ(tint(0), arrow->colors.evaluate(0.0f));
}

TEST_F(ArrowTest, TheBodyStretchesWithTheDragAndThickensWithinItsLimits) {
  ASSERT_NE(arrow, nullptr);
  const float bodyZ = bodyScale().z;
  const float headZ = headScale().z;
  const float headX = headScale().x;
  // The upper thickness limit is the authored z scale; it must lie above the lower limit of 0.2
  // for the cases below to tell the two apart.
  ASSERT_GT(bodyZ, 0.2f);
  struct Case {
    float length;
    float rootScaleX;
    float thickness;
  };
  // A length of 0.8 gives a thickness of 0.4 between the limits, 0.1 is held up at 0.2, and 3 is
  // held down at bodyZ.
  for (const Case& c : {Case{0.8f, 1.0f, 0.4f}, Case{0.8f, 2.0f, 0.4f}, Case{0.1f, 1.0f, 0.2f}, Case{3.0f, 1.0f, bodyZ},
                        Case{3.0f, 0.5f, bodyZ}}) {
    arrow->transform().setLocalScale({c.rootScaleX, 1.0f, 1.0f});
    draw(Vec3{0.0f}, {0.0f, c.length, 0.0f});
    SCOPED_TRACE("length " + std::to_string(c.length) + ", root x scale " + std::to_string(c.rootScaleX));
    // Dividing by the root's x scale cancels it in the drawn length: a drag of 0.8 needs -10 under
    // a root scale of 1 and -5 under a scale of 2.
    EXPECT_NEAR(bodyScale().x, -12.5f * c.length / c.rootScaleX, 1e-4f);
    EXPECT_NEAR(bodyScale().y, c.thickness, 1e-5f);
    EXPECT_FLOAT_EQ(bodyScale().z, bodyZ) << "the authored z scale is never changed";
    EXPECT_NEAR(headScale().y, std::min(c.thickness, headZ), 1e-5f);
    EXPECT_FLOAT_EQ(headScale().x, headX);
    EXPECT_FLOAT_EQ(headScale().z, headZ);
  }
}

TEST_F(ArrowTest, TheTintDependsOnTheSquaredLengthOverTheScreenHeight) {
  ASSERT_NE(arrow, nullptr);
  ASSERT_GE(arrow->sprites.size(), 2u);
  const float height = static_cast<float>(game.app().screenHeight());

  draw(Vec3{0.0f}, {3.0f, 4.0f, 0.0f});
  const platform::Color five = tint(0);
  EXPECT_EQ(five, arrow->colors.evaluate(25.0f / height));
  EXPECT_EQ(tint(1), five) << "every sprite gets the colour";
  draw({1.0f, 1.0f, 0.0f}, {0.0f, -5.0f, 0.0f});
  EXPECT_EQ(tint(0), five) << "equal lengths, equal colours";

  const platform::Color end = arrow->colors.evaluate(1.0f);
  // If the gradient gave the same colour at both places, the saturation checks below would prove
  // nothing.
  ASSERT_NE(end, five);
  // The square of this length is the screen height itself, so the gradient is sampled at 1. The
  // doubled length further down gives a ratio of 4, which must look the same.
  draw(Vec3{0.0f}, {std::sqrt(height), 0.0f, 0.0f});
  EXPECT_EQ(tint(0), end);
  draw(Vec3{0.0f}, {0.0f, 2.0f * std::sqrt(height), 0.0f});
  EXPECT_EQ(tint(0), end) << "saturates beyond the screen height";
}

}  // namespace
