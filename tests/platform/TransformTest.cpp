// Placement: parenting keeps world placement, local values are relative,
// Euler angles read back in [0, 360), sibling order.
#include "support/TestApp.hpp"

#include "platform/math/Math.hpp"

#include <gtest/gtest.h>

using platform::Quat;
using platform::Vec3;
using testing_support::TestApp;

namespace {

// Checks the components one by one with non-fatal expectations, so a mismatch names its axis and
// the other two are still tested. The tolerance is absolute; the Euler test passes a wider one for
// its degrees.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(TransformTest, AttachingKeepsWorldPlacementAndLaterLocalValuesAreRelative) {
  TestApp test;
  auto& parent = test.scene().createObject("parent").transform();
  parent.setPosition({10.0f, 0.0f, 0.0f});
  parent.setEulerAngles({0.0f, 90.0f, 0.0f});
  parent.setLocalScale(Vec3{2.0f});
  auto& child = test.scene().createObject("child").transform();
  child.setPosition({10.0f, 0.0f, 4.0f});
  child.setLocalScale(Vec3{3.0f});

  // Parenting rewrites the local values so the world ones stay put: scale 3 under a parent of
  // scale 2 becomes 1.5, and the world offset (0, 0, 4) becomes (-2, 0, 0) once the turn and the
  // scale are taken out.
  child.setParent(&parent);
  expectNear(child.position(), {10.0f, 0.0f, 4.0f});
  expectNear(child.lossyScale(), Vec3{3.0f});
  expectNear(child.localScale(), Vec3{1.5f});

  child.setLocalPosition({1.0f, 0.0f, 0.0f});
  // The parent turned 90 degrees about y maps local +x to world -z, scaled by 2.
  expectNear(child.position(), {10.0f, 0.0f, -2.0f});
  // Moving the parent leaves the child's local position alone, so the world offset (0, 0, -2) is
  // carried along to the new place.
  parent.setPosition({0.0f, 5.0f, 0.0f});
  expectNear(child.position(), {0.0f, 5.0f, -2.0f});
}

TEST(TransformTest, EulerAnglesReadBackInTheDocumentedOrderAndRange) {
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  const Case cases[] = {
      {{20.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}},     {{-90.0f + 1.0f, 0.0f, 0.0f}, {271.0f, 0.0f, 0.0f}},
      {{0.0f, -30.0f, 0.0f}, {0.0f, 330.0f, 0.0f}},   {{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
      {{0.0f, 0.0f, 180.0f}, {0.0f, 0.0f, 180.0f}},   {{0.0f, 360.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const Vec3 back = platform::quatToEuler(platform::eulerToQuat(c.in));
    expectNear(back, c.out, 1e-3f);
    // The tolerance above would accept -0.0005 where 0 is expected, so the half-open range is
    // checked separately.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  // z first, then x, then y: the x turn takes +z to -y, which the y turn leaves
  // alone; it takes +y to +z, which the y turn takes on to +x.
  const Quat q = platform::eulerToQuat({90.0f, 90.0f, 0.0f});
  expectNear(q * platform::kForward, {0.0f, -1.0f, 0.0f});
  expectNear(q * platform::kUp, {1.0f, 0.0f, 0.0f});
}

TEST(TransformTest, SiblingOrderCanBeChanged) {
  TestApp test;
  auto& parent = test.scene().createObject("parent").transform();
  auto& a = test.scene().createObject("a", &parent).transform();
  auto& b = test.scene().createObject("b", &parent).transform();
  auto& c = test.scene().createObject("c", &parent).transform();
  EXPECT_EQ(c.siblingIndex(), 2);
  // The order becomes b, c, a here; moving c to index 0 below makes it c, b, a.
  a.setAsLastSibling();
  EXPECT_EQ(parent.child(0), &b);
  EXPECT_EQ(parent.child(2), &a);
  c.setSiblingIndex(0);
  EXPECT_EQ(parent.child(0), &c);
  EXPECT_EQ(parent.find("b"), &b);
}

TEST(TransformTest, RotateAroundAndLookAt) {
  TestApp test;
  auto& t = test.scene().createObject("orbiter").transform();
  t.setPosition({10.0f, 0.0f, 0.0f});
  // A positive turn about y takes +x to -z, so the point ends at z = -10, and looking at the
  // origin from there means facing +z.
  t.rotateAround({0.0f, 0.0f, 0.0f}, platform::kUp, 90.0f);
  expectNear(t.position(), {0.0f, 0.0f, -10.0f});
  t.lookAt({0.0f, 0.0f, 0.0f});
  expectNear(t.forward(), {0.0f, 0.0f, 1.0f});
}

TEST(TransformTest, ReparentingRefusesCycles) {
  TestApp test;
  auto& a = test.scene().createObject("a").transform();
  auto& b = test.scene().createObject("b", &a).transform();
  // a is already b's parent, so this would close a loop; the call is refused and both links stay
  // as they were.
  a.setParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
}
