// The component lifecycle, deferred destruction, templates, lookups and activation.
#include "support/Journal.hpp"
#include "support/TestApp.hpp"

#include "platform/core/Scene.hpp"
#include "platform/core/Template.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::Ref;
using platform::Scene;
using platform::SceneObject;
using testing::ElementsAre;
using testing_support::Journal;
using testing_support::JournalComponent;
using testing_support::TestApp;

namespace {

// Drops the per-frame entries to look at the other hooks alone.
Journal withoutSteps(const Journal& journal) {
  Journal out;
  for (const auto& entry : journal) {
    // The colon is part of the suffix, so a label that itself ends in "update" is not taken for a
    // hook. What remains keeps its order, and create, enable, start, disable and destroy entries
    // pass through.
    if (entry.ends_with(":update") || entry.ends_with(":afterUpdate") || entry.ends_with(":physics")) continue;
    out.push_back(entry);
  }
  return out;
}

}  // namespace

// Both components write into one shared list, so the expectations check how their hooks
// interleave. Create and enable are paired per component, while start, physics, update and
// afterUpdate each finish for a and b before the next hook begins.
TEST(LifecycleTest, SceneBuildCreatesThenStartsInCreationOrderThenRunsTheFrame) {
  Journal journal;
  TestApp test([&](Scene& scene) {
    auto& a = scene.createObject("a").addComponent<JournalComponent>(journal, "a");
    scene.createObject("b").addComponent<JournalComponent>(journal, "b");
    // Built inside one build: nothing is created until the whole scene exists.
    EXPECT_TRUE(journal.empty());
    (void)a;
  });
  EXPECT_THAT(journal, ElementsAre("a:create", "a:enable", "b:create", "b:enable"));
  journal.clear();
  // A fixed step as long as the test frame gives one physics step in the frame, hence one physics
  // entry per component. Start comes even before that step.
  test.app().time().setFixedDeltaTime(1.0f / 60.0f);
  test.frame();
  EXPECT_THAT(journal, ElementsAre("a:start", "b:start", "a:physics", "b:physics", "a:update", "b:update",
                                   "a:afterUpdate", "b:afterUpdate"));
}

// Three states are told apart here: created but disabled, enabled but not yet started, and
// running. The component moves from one to the next without create being repeated.
TEST(LifecycleTest, DisabledComponentsStartOnlyOnceEnabledAndGetNoFrameCalls) {
  Journal journal;
  JournalComponent* late = nullptr;
  TestApp test([&](Scene& scene) {
    late = &scene.createObject("late").addComponent<JournalComponent>(journal, "late");
    // This runs inside the build, before creation, so the component is created at the end of the
    // build without an enable entry.
    late->setEnabled(false);
  });
  test.frames(3);
  // Three frames add nothing, and the pending start is kept for later rather than used up while
  // the component is disabled.
  EXPECT_THAT(journal, ElementsAre("late:create"));
  journal.clear();
  late->setEnabled(true);
  // The enable hook runs inside setEnabled itself; start has to wait for the next frame.
  EXPECT_THAT(journal, ElementsAre("late:enable"));
  test.frame();
  // The journal was not cleared after setEnabled, so the enable entry seen here is still that one.
  // The frame adds start and then the step entries that the helper drops.
  EXPECT_THAT(withoutSteps(journal), ElementsAre("late:enable", "late:start"));
  journal.clear();
  // Disabling takes effect at once too, and the frame that follows adds no entry of its own.
  late->setEnabled(false);
  test.frame();
  EXPECT_THAT(journal, ElementsAre("late:disable"));
}

TEST(LifecycleTest, ComponentsEnabledAgainDuringAPassKeepTheirPlaceInCreationOrder) {
  // a, b, c and d in creation order; b sits disabled and d inactive for a few
  // frames. Then a's update brings d back, and d, lying ahead, runs in that
  // same pass; c's update brings b back, which lies behind and waits for the
  // next frame, without c running twice.
  Journal journal;
  JournalComponent *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  TestApp test([&](Scene& scene) {
    a = &scene.createObject("a").addComponent<JournalComponent>(journal, "a");
    b = &scene.createObject("b").addComponent<JournalComponent>(journal, "b");
    c = &scene.createObject("c").addComponent<JournalComponent>(journal, "c");
    d = &scene.createObject("d").addComponent<JournalComponent>(journal, "d");
  });
  // This frame uses up the start calls of all four, so no start entry shows up in the expectations
  // below.
  test.frame();
  b->setEnabled(false);
  // b is switched off through the component and d through its object, so both ways of leaving and
  // rejoining the passes are covered.
  d->gameObject().setActive(false);
  test.frames(3);
  journal.clear();
  a->whenUpdated = [&] { d->gameObject().setActive(true); };
  c->whenUpdated = [&] { b->setEnabled(true); };
  test.frame();
  // b and d have no physics entry because both were still off when that pass ran. The afterUpdate
  // pass starts from the beginning after the updates, so b takes part there, in second place,
  // although it missed its update.
  EXPECT_THAT(journal, ElementsAre("a:physics", "c:physics", "a:update", "d:enable", "c:update", "b:enable",
                                   "d:update", "a:afterUpdate", "b:afterUpdate", "c:afterUpdate", "d:afterUpdate"));
  journal.clear();
  // Without the hooks the second frame shows the settled order: b is back between a and c, not
  // appended behind d.
  a->whenUpdated = nullptr;
  c->whenUpdated = nullptr;
  test.frame();
  EXPECT_THAT(journal, ElementsAre("a:physics", "b:physics", "c:physics", "d:physics", "a:update", "b:update",
                                   "c:update", "d:update", "a:afterUpdate", "b:afterUpdate", "c:afterUpdate",
                                   "d:afterUpdate"));
}

TEST(LifecycleTest, APassRunInsideAnotherKeepsTheOuterPassInPlace) {
  // a's update runs a physics step, in which c brings b back: b lies ahead of
  // a in the update pass, so b and then c still update in that pass.
  Journal journal;
  JournalComponent *a = nullptr, *b = nullptr, *c = nullptr;
  TestApp test([&](Scene& scene) {
    a = &scene.createObject("a").addComponent<JournalComponent>(journal, "a");
    b = &scene.createObject("b").addComponent<JournalComponent>(journal, "b");
    c = &scene.createObject("c").addComponent<JournalComponent>(journal, "c");
  });
  test.frame();
  b->setEnabled(false);
  test.frames(2);
  journal.clear();
  test.app().time().setFixedDeltaTime(1.0f);  // no physics step of the frame itself
  // The step is run by hand from within the update pass, so one pass over the components is active
  // inside another.
  a->whenUpdated = [&] { test.app().physics().step(test.scene(), 0.01f); };
  // The inner pass has already gone past b when c enables it, which is why b gets no physics
  // entry.
  c->whenPhysicsStep = [&] { b->setEnabled(true); };
  test.frame();
  // The outer pass still stands at a when the inner one returns. If the two shared one position,
  // or if enabling b shifted the outer one, b or c would be skipped or a would run twice.
  EXPECT_THAT(journal, ElementsAre("a:update", "a:physics", "c:physics", "b:enable", "b:update", "c:update",
                                   "a:afterUpdate", "b:afterUpdate", "c:afterUpdate"));
}

// Outside a build there is nothing to wait for: create and enable run within addComponent. Start
// is left to the next start pass, which comes at the beginning of the following frame when the
// object is made during the updates.
TEST(LifecycleTest, ObjectsMadeDuringAFrameAreCreatedAtOnceAndStartBeforeTheirFirstUpdate) {
  Journal journal;
  TestApp test;
  test.app().time().setFixedDeltaTime(1.0f);  // no physics step in these frames
  auto& spawner = test.scene().createObject("spawner").addComponent<JournalComponent>(journal, "spawner");
  spawner.recordSteps = false;
  // The hook runs in both frames, so without this flag the second one would make another child and
  // spoil the last expectation.
  bool spawned = false;
  spawner.whenUpdated = [&] {
    if (spawned) return;
    spawned = true;
    test.scene().createObject("child").addComponent<JournalComponent>(journal, "child");
    // This marker is written after addComponent has returned. Its place behind child:enable proves
    // that creation finished inside the call.
    journal.push_back("spawned");
  };
  test.frame();
  // The child has neither update nor afterUpdate in the frame that made it, because it has not
  // started yet.
  EXPECT_THAT(journal, ElementsAre("spawner:create", "spawner:enable", "spawner:start", "child:create",
                                   "child:enable", "spawned"));
  journal.clear();
  test.frame();
  EXPECT_THAT(journal, ElementsAre("child:start", "child:update", "child:afterUpdate"));
}

// Components are also started between the physics steps and the updates, so an object made in a
// step needs no extra frame before it runs.
TEST(LifecycleTest, ObjectsMadeInAPhysicsStepStartBeforeTheUpdatesOfThatFrame) {
  Journal journal;
  TestApp test;
  test.app().time().setFixedDeltaTime(1.0f / 60.0f);
  auto& spawner = test.scene().createObject("spawner").addComponent<JournalComponent>(journal, "spawner");
  spawner.recordSteps = false;
  bool spawned = false;
  spawner.whenPhysicsStep = [&] {
    if (spawned) return;
    spawned = true;
    auto& child = test.scene().createObject("child").addComponent<JournalComponent>(journal, "child");
    // Create and enable are already in the journal at this point; the switch mutes just the step
    // entries that would follow.
    child.recordSteps = false;
  };
  test.frame();
  // child:start appears although one frame has run. Compare the case above, where a child made
  // during the updates starts a frame later.
  EXPECT_THAT(journal, ElementsAre("spawner:create", "spawner:enable", "spawner:start", "child:create",
                                   "child:enable", "child:start"));
}

// The handles are declared next to plain references on purpose: after the destroying frame the
// references dangle, and the checks go through the handles alone.
TEST(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndEmptiesHandles) {
  Journal journal;
  TestApp test;
  SceneObject& parent = test.scene().createObject("parent");
  auto& parentComponent = parent.addComponent<JournalComponent>(journal, "parent");
  parentComponent.recordSteps = false;
  SceneObject& child = test.scene().createObject("child", &parent.transform());
  child.addComponent<JournalComponent>(journal, "child").recordSteps = false;
  Ref<SceneObject> parentRef = parent;
  Ref<SceneObject> childRef = child;
  Ref<JournalComponent> componentRef = parentComponent;
  // Lets parent and child start, so that the clear below leaves nothing but the destruction to be
  // recorded.
  test.frame();
  journal.clear();

  bool stillReadable = false;
  auto& killer = test.scene().createObject("killer").addComponent<JournalComponent>(journal, "killer");
  killer.recordSteps = false;
  test.frame();  // killer starts
  journal.clear();
  killer.whenUpdated = [&] {
    // The parent alone is scheduled. The child is marked as well because it hangs below the
    // parent.
    test.scene().destroy(*parentRef);
    // Scheduled, not gone: handlers can still read it.
    stillReadable = parentRef && parentRef->isDestroying() && childRef->isDestroying() && componentRef;
  };
  test.frame();
  EXPECT_TRUE(stillReadable);
  // Objects go parent first, and disable comes before destroy for each. A component can therefore
  // still count on its enabled state being undone before it is destroyed.
  EXPECT_THAT(journal, ElementsAre("parent:disable", "parent:destroy", "child:disable", "child:destroy"));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(componentRef);
  EXPECT_EQ(parentRef.get(), nullptr);
  EXPECT_EQ(test.scene().findObjectIncludingInactive("child"), nullptr);
}

TEST(LifecycleTest, ComponentsScheduledForDestructionGetNoFurtherFrameCalls) {
  Journal journal;
  TestApp test;
  test.app().time().setFixedDeltaTime(1.0f);
  auto& first = test.scene().createObject("first").addComponent<JournalComponent>(journal, "first");
  auto& second = test.scene().createObject("second").addComponent<JournalComponent>(journal, "second");
  test.frame();
  journal.clear();
  first.recordSteps = false;
  // first was created earlier and so updates earlier. When second's turn comes in the same pass it
  // is already scheduled, and the missing second:update shows that it is passed over at once, not
  // from the next frame on.
  first.whenUpdated = [&] { test.scene().destroy(second.gameObject()); };
  test.frame();
  EXPECT_THAT(journal, ElementsAre("second:disable", "second:destroy"));
}

TEST(LifecycleTest, DelayedDestructionCountsGameTime) {
  TestApp test;
  Ref<SceneObject> object = test.scene().createObject("timed");
  // At 60 frames a second the delay of 0.5 s is 30 frames of unpaused time.
  test.scene().destroy(*object, 0.5f);
  test.app().time().setTimeScale(0.0f);
  test.frames(120);
  EXPECT_TRUE(object) << "paused time never reaches the delay";
  test.app().time().setTimeScale(1.0f);
  // 29 frames are about 0.483 s and the two further ones make about 0.517 s. The limit lies
  // between them, with a frame to spare on either side for rounding.
  test.frames(29);
  EXPECT_TRUE(object);
  test.frames(2);
  EXPECT_FALSE(object);
}

// Create waits for the object's first activation and runs once. Later toggles give just disable
// and enable.
TEST(LifecycleTest, ActivationDefersCreationAndTogglesEnable) {
  Journal journal;
  TestApp test;
  SceneObject& object = test.scene().createObject("sleeper");
  // The object has to be inactive before the component is added; otherwise create and enable would
  // run inside addComponent.
  object.setActive(false);
  auto& component = object.addComponent<JournalComponent>(journal, "sleeper");
  component.recordSteps = false;
  test.frame();
  EXPECT_TRUE(journal.empty()) << "no creation on an inactive object";
  object.setActive(true);
  EXPECT_THAT(journal, ElementsAre("sleeper:create", "sleeper:enable"));
  test.frame();
  // By now the component has started, so going off and on again must not repeat start either.
  object.setActive(false);
  object.setActive(true);
  EXPECT_THAT(journal, ElementsAre("sleeper:create", "sleeper:enable", "sleeper:start", "sleeper:disable",
                                   "sleeper:enable"));
}

TEST(LifecycleTest, DeactivatingAParentDisablesTheSubtree) {
  Journal journal;
  TestApp test;
  SceneObject& parent = test.scene().createObject("parent");
  SceneObject& child = test.scene().createObject("child", &parent.transform());
  child.addComponent<JournalComponent>(journal, "child").recordSteps = false;
  // Only the parent's own flag changes. The child keeps its flag, so it comes back by itself when
  // the parent does, as the two pairs of checks show.
  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  parent.setActive(true);
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_THAT(journal, ElementsAre("child:create", "child:enable", "child:disable", "child:enable"));
}

// The journal is declared before the application and so outlives it. That is needed because
// components still write to it while they are taken down.
TEST(LifecycleTest, ApplicationPauseAndQuitReachComponents) {
  Journal journal;
  auto test = std::make_unique<TestApp>(
      [&](Scene& scene) { scene.createObject("a").addComponent<JournalComponent>(journal, "a").recordSteps = false; });
  test->frame();
  journal.clear();
  test->app().setPaused(true);
  // Setting the same state again reports nothing: two calls with true leave a single pause entry.
  test->app().setPaused(true);
  test->app().setPaused(false);
  test->app().shutdown();
  // Shutdown tells the components to quit while they are still enabled, and disables and destroys
  // them afterwards.
  EXPECT_THAT(journal, ElementsAre("a:pause", "a:resume", "a:quit", "a:disable", "a:destroy"));
}

namespace {

// A component whose creation reads a field that the template's builder sets
// on another component of the tree after adding it.
class Reader : public platform::Component {
  ACCRETION_COMPONENT(Reader)
 public:
  Ref<JournalComponent> target;
  std::string seenAtCreation;

 protected:
  // The fallback text marks a creation that ran before the builder had set the target, so a wrong
  // order shows up as a plain value mismatch.
  void onCreate() override { seenAtCreation = target ? target->label() : "missing"; }
};

}  // namespace

TEST(LifecycleTest, TemplatesRunCallbacksOnceTheWholeTreeExists) {
  Journal journal;
  TestApp test;
  // The builder runs on instantiate and not here. It holds the journal by reference, so the
  // journal must outlive the uses of the template.
  platform::ObjectTemplate tree("pair", [&](Scene& scene) -> SceneObject& {
    SceneObject& root = scene.createObject("root");
    // Reader is added before the leaf exists, and its target can be set only three statements
    // later. Creating it right away would find an empty target.
    auto& reader = root.addComponent<Reader>();
    SceneObject& child = scene.createObject("leaf", &root.transform());
    child.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    reader.target = child.addComponent<JournalComponent>(journal, "leaf");
    return root;
  });
  SceneObject& made = test.scene().instantiate(tree, {10.0f, 0.0f, 0.0f}, platform::eulerToQuat({0.0f, 90.0f, 0.0f}));
  EXPECT_EQ(made.getComponent<Reader>()->seenAtCreation, "leaf");
  EXPECT_THAT(journal, ElementsAre("leaf:create", "leaf:enable"));
  // The leaf sits one unit up the axis the root is turned about, so the rotation leaves that
  // offset alone and the sum is (10, 1, 0).
  const platform::Vec3 leaf = made.transform().child(0)->position();
  EXPECT_NEAR(leaf.x, 10.0f, 1e-5f);
  EXPECT_NEAR(leaf.y, 1.0f, 1e-5f);
}

TEST(LifecycleTest, LookupsFindComponentsOnObjectsDescendantsAndTheScene) {
  Journal journal;
  TestApp test;
  Scene& scene = test.scene();
  SceneObject& root = scene.createObject("root");
  SceneObject& hidden = scene.createObject("hidden", &root.transform());
  auto& deep = hidden.addComponent<JournalComponent>(journal, "deep");
  hidden.setActive(false);
  SceneObject& other = scene.createObject("other");
  auto& visible = other.addComponent<JournalComponent>(journal, "visible");

  // getComponent looks at the object itself and not below it.
  EXPECT_EQ(root.getComponent<JournalComponent>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<JournalComponent>(), nullptr);
  // The flag lets the search enter inactive objects; the same call without it found nothing on the
  // line above.
  EXPECT_EQ(root.getComponentInChildren<JournalComponent>(true), &deep);
  // The search upwards begins with the object itself, so it stops at hidden's own transform and
  // does not reach root's.
  EXPECT_EQ(hidden.getComponentInParent<platform::Transform>(), &hidden.transform());
  EXPECT_EQ(scene.findObjectOfType<JournalComponent>(), &visible) << "only active objects count";
  hidden.setActive(true);
  // deep was added before visible, so it comes first as soon as its object is active.
  EXPECT_EQ(scene.findObjectOfType<JournalComponent>(), &deep) << "creation order";
  EXPECT_EQ(scene.findObjectsOfType<JournalComponent>().size(), 2u);
  EXPECT_EQ(scene.findObject("other"), &other);
}
