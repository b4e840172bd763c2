// Layout groups, content size fitting, text sizes and when layout runs again.
#include "UiTestScene.hpp"

#include "platform/ui/ContentSizeFitter.hpp"
#include "platform/ui/LayoutElement.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/Text.hpp"

#include <gtest/gtest.h>

using platform::Canvas;
using platform::ContentSizeFitter;
using platform::FitMode;
using platform::HorizontalLayoutGroup;
using platform::LayoutElement;
using platform::Rect;
using platform::RectTransform;
using platform::Scene;
using platform::TextAnchor;
using platform::Vec2;
using platform::VerticalLayoutGroup;
using testing_support::TestApp;
using ui_test::box;

namespace {

void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A pixel canvas with one element of `size` at the lower left holding a group.
struct GroupScene {
  TestApp test;
  Canvas& canvas = ui_test::pixelCanvas(test.scene());
  RectTransform& holder;

  explicit GroupScene(Vec2 size) : holder(box(test.scene(), "Holder", &canvas.transform(), {0, 0}, size)) {}

  RectTransform& child(const std::string& name, Vec2 size) {
    return box(test.scene(), name, &holder.transform(), {0, 0}, size);
  }
  void layOut() { canvas.updateLayout(); }
};

}  // namespace

TEST(UiLayoutTest, RowsPlaceChildrenInSiblingOrderWithPaddingSpacingAndAlignment) {
  struct Case {
    TextAnchor alignment;
    float firstX;   // where the 100 units of content start in the 300-wide holder
    float childY;   // lower edge of the 20-high child in the 100-high holder
  };
  // Padding left 10, right 20, top 5, bottom 15; content: 30 + 10 + 60 = 100 wide.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 10, 100 - 5 - 20},
      {TextAnchor::MiddleCenter, 10 + (300 - 30 - 100) * 0.5f, 15 + (100 - 20 - 20) * 0.5f},
      {TextAnchor::LowerRight, 300 - 20 - 100, 15},
  };
  for (const Case& c : cases) {
    GroupScene scene({300, 100});
    auto& group = scene.holder.gameObject().addComponent<HorizontalLayoutGroup>();
    group.setPadding({10, 20, 5, 15});
    group.setSpacing(10);
    group.setChildAlignment(c.alignment);
    auto& a = scene.child("A", {30, 20});
    auto& b = scene.child("B", {60, 20});
    scene.layOut();
    SCOPED_TRACE(static_cast<int>(c.alignment));
    expectRect(a.screenRect(), {c.firstX, c.childY, 30, 20});
    expectRect(b.screenRect(), {c.firstX + 40, c.childY, 60, 20});

    // Sibling order is layout order, also when it changes at run time.
    b.transform().setAsFirstSibling();
    scene.layOut();
    expectRect(b.screenRect(), {c.firstX, c.childY, 60, 20});
    expectRect(a.screenRect(), {c.firstX + 70, c.childY, 30, 20});
  }
}

TEST(UiLayoutTest, ControlledSizesShareTheSurplusByFlexibilityAndShrinkTowardsTheMinimum) {
  GroupScene scene({200, 50});
  auto& group = scene.holder.gameObject().addComponent<VerticalLayoutGroup>();
  scene.holder.setSizeDelta({50, 200});
  group.setControlChildSize(true, true);
  group.setChildForceExpand(true, false);
  auto& fixed = scene.child("Fixed", {0, 0});
  fixed.gameObject().addComponent<LayoutElement>().setPreferredSize({-1, 40});
  auto& stretchy = scene.child("Stretchy", {0, 0});
  auto& element = stretchy.gameObject().addComponent<LayoutElement>();
  element.setMinSize({-1, 20});
  element.setPreferredSize({-1, 60});
  element.setFlexibleSize({-1, 1});
  scene.layOut();
  // Across the column, expanded children fill the inner width.
  expectRect(fixed.screenRect(), {0, 160, 50, 40});
  // The 100 units of surplus go to the flexible child.
  expectRect(stretchy.screenRect(), {0, 0, 50, 160});

  // Narrower than the preferred total: both shrink from preferred towards minimum together.
  scene.holder.setSizeDelta({50, 40 + 40});
  scene.layOut();
  // Minimum total 20 (the fixed child has no minimum), preferred 100: 80 is 3/4 of the way.
  expectRect(fixed.screenRect(), {0, 50, 50, 30});
  expectRect(stretchy.screenRect(), {0, 0, 50, 50});
}

TEST(UiLayoutTest, AStripsContentGrowsWithItsActiveChildren) {
  GroupScene scene({10, 60});
  auto& group = scene.holder.gameObject().addComponent<HorizontalLayoutGroup>();
  group.setPadding({4, 4, 0, 0});
  group.setSpacing(2);
  auto& fitter = scene.holder.gameObject().addComponent<ContentSizeFitter>();
  fitter.setHorizontalFit(FitMode::PreferredSize);
  auto& first = scene.child("Tool1", {50, 50});
  scene.child("Tool2", {50, 50});
  scene.layOut();
  EXPECT_FLOAT_EQ(scene.holder.size().x, 4 + 50 + 2 + 50 + 4);

  // A tool added at run time widens the strip at the next layout.
  scene.child("Tool3", {50, 50});
  scene.layOut();
  EXPECT_FLOAT_EQ(scene.holder.size().x, 4 + 3 * 50 + 2 * 2 + 4);

  // Inactive children and children that ignore layout take no room.
  first.gameObject().setActive(false);
  scene.child("Badge", {80, 80}).gameObject().addComponent<LayoutElement>().setIgnoreLayout(true);
  scene.layOut();
  EXPECT_FLOAT_EQ(scene.holder.size().x, 4 + 2 * 50 + 2 + 4);
  EXPECT_FLOAT_EQ(scene.holder.size().y, 60) << "the vertical fit is unconstrained";
}

TEST(UiLayoutTest, AVerticalListGrowsDownFromATopAnchor) {
  GroupScene scene({200, 400});
  auto& list = box(scene.test.scene(), "List", &scene.holder.transform(), {0, 0}, {200, 0});
  list.setAnchors({0, 1}, {1, 1});
  list.setPivot({0.5f, 1});
  list.setSizeDelta({0, 0});
  list.setAnchoredPosition({0, 0});
  auto& group = list.gameObject().addComponent<VerticalLayoutGroup>();
  group.setControlChildSize(true, false);
  group.setChildForceExpand(true, false);
  group.setSpacing(5);
  list.gameObject().addComponent<ContentSizeFitter>().setVerticalFit(FitMode::PreferredSize);
  for (int i = 0; i < 3; ++i) box(scene.test.scene(), "Row" + std::to_string(i), &list.transform(), {0, 0}, {0, 30});
  scene.layOut();
  expectRect(list.screenRect(), {0, 400 - 100, 200, 100});
  expectRect(list.transform().child(2)->gameObject().getComponent<RectTransform>()->screenRect(), {0, 300, 200, 30});
}

TEST(UiLayoutTest, TextAsksForItsMeasuredSizeAndWrapsAtSpaces) {
  GroupScene scene({500, 500});
  auto& label = scene.child("Label", {0, 0});
  auto& text = label.gameObject().addComponent<platform::Text>();
  text.setFontSize(10);
  text.setText("ab cd\nefghij");
  auto& fitter = label.gameObject().addComponent<ContentSizeFitter>();
  fitter.setHorizontalFit(FitMode::PreferredSize);
  fitter.setVerticalFit(FitMode::PreferredSize);
  scene.layOut();
  // The default measure: 0.55 of the font size per character; the widest line has 6.
  EXPECT_FLOAT_EQ(label.size().x, 6 * 5.5f);
  EXPECT_FLOAT_EQ(label.size().y, 2 * 10 * platform::Text::kLineSpacing);

  // Wrapping: "ab cd" is 27.5 wide, more than 20, so it takes two lines; "efghij" one of its own.
  fitter.setHorizontalFit(FitMode::Unconstrained);
  label.setSizeDelta({20, label.sizeDelta().y});
  text.setWrap(true);
  scene.layOut();
  EXPECT_FLOAT_EQ(label.size().y, 3 * 10 * platform::Text::kLineSpacing);

  // A measure installed by the backend replaces the estimate ("é" is one character either way).
  platform::Text::setMeasure([](std::string_view line, float) { return static_cast<float>(line.size()); });
  EXPECT_FLOAT_EQ(platform::Text::measure("é", 10), 2);
  platform::Text::setMeasure({});
  EXPECT_FLOAT_EQ(platform::Text::measure("é", 10), 5.5f);
}

TEST(UiLayoutTest, TheCanvasLaysOutOnlyWhenSomethingItReadsChanged) {
  GroupScene scene({300, 100});
  scene.holder.gameObject().addComponent<HorizontalLayoutGroup>();
  auto& a = scene.child("A", {30, 20});
  scene.layOut();
  const uint64_t settled = RectTransform::layoutVersion();
  scene.layOut();
  scene.test.frames(2);
  EXPECT_EQ(RectTransform::layoutVersion(), settled) << "a settled layout writes nothing new";

  // Moving a child by hand is not a layout input; the next change re-places it.
  a.setAnchoredPosition({123, 45});
  scene.layOut();
  EXPECT_EQ(a.anchoredPosition(), Vec2(123, 45));
  a.setSizeDelta({40, 20});
  scene.layOut();
  expectRect(a.screenRect(), {0, 80, 40, 20});

  // Something outside the interface moving is not a layout input either...
  auto& body = scene.test.scene().createObject("body");
  scene.layOut();
  a.setAnchoredPosition({123, 45});
  body.transform().setPosition({5, 0, 0});
  scene.layOut();
  EXPECT_EQ(a.anchoredPosition(), Vec2(123, 45));
  // ...but a change of the tree is: a sibling added, deactivated, reordered.
  auto& b = scene.child("B", {10, 20});
  scene.layOut();
  expectRect(a.screenRect(), {0, 80, 40, 20});
  expectRect(b.screenRect(), {40, 80, 10, 20});
  const auto relaidAfter = [&](auto&& change) {
    a.setAnchoredPosition({123, 45});
    scene.layOut();
    change();
    scene.layOut();
    return a.screenRect();
  };
  expectRect(relaidAfter([&] { b.transform().setAsFirstSibling(); }), {10, 80, 40, 20});
  expectRect(relaidAfter([&] { b.gameObject().setActive(false); }), {0, 80, 40, 20});
  b.gameObject().setActive(true);
  expectRect(relaidAfter([&] { scene.test.scene().destroy(b.gameObject()); }), {0, 80, 40, 20});

  // A new screen size is a new layout too.
  scene.holder.setAnchors({0, 0}, {1, 0});
  scene.holder.setSizeDelta({0, 100});
  scene.layOut();
  scene.test.backend().setScreenSize({800, 600});
  scene.layOut();
  EXPECT_FLOAT_EQ(scene.holder.size().x, 800);
}
