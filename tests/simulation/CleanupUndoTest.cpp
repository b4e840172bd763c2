// The automatic clean-up at the limit and the undo of tool creations.
#include "SimulationKit.hpp"

#include "input/InputInterface.hpp"
#include "platform/core/Scene.hpp"
#include "simulation/AutoCleanMode.hpp"
#include "simulation/Pencils.hpp"

#include <gmock/gmock.h>

namespace simulation_tests {
namespace {

using accretion::AutoCleanMode;
using accretion::GravityForce;
using accretion::Pencils;
using accretion::UndoManager;
using testing::ElementsAre;
using testing::ElementsAreArray;

// The tests here fill the registry to its limit and then ask for one more body, so that the
// clean-up has to choose which one goes. They judge it by the strings the bus recorded, compared
// in order.
class CleanupTest : public EmptyWorld {
 protected:
  // Ten bodies B0..B9 at the limit of ten, clean-up on; B2 and B4 weigh 40, the rest 60 and more.
  void fillToTheLimit(AutoCleanMode mode) {
    // B2 and B4 tie for the lightest, so the mode Smaller has a tie to break. B0 weighs 60 and B9
    // weighs 69, so the picks of First and Last cannot be mistaken for the lightest body.
    for (int i = 0; i < 10; ++i) {
      std::string name = "B";
      name += std::to_string(i);
      const float mass = i == 2 || i == 4 ? 40.0f : 60.0f + static_cast<float>(i);
      body(mass, {200.0f * static_cast<float>(i), 0.0f, 0.0f}, Vec3{0.0f}, name);
    }
    // The limit is set once the ten bodies exist, so the filling itself cannot set off a clean-up
    // at this limit.
    registry().maxObjects = 10;
    game.settings().SetEnableAutoclean(true);
    game.settings().SetAutocleanMode(mode);
    // The first body into an empty registry is followed. Letting go of it here keeps follow
    // entries out of the compared lists when B0 is the body removed.
    game.controller().UnFollowObject();
    // Cleared last, so that neither the creations nor the letting go show up in a test's
    // comparison.
    bus.entries.clear();
  }
  // ASSERT_NE needs a function returning void and leaves only this helper, so the calling test
  // carries on after a failure here.
  void createNew() { ASSERT_NE(registry().CreateObject({0.0f, 0.0f, 900.0f}, Vec3{0.0f}, 500.0f, nullptr, "New"), nullptr); }
  // Destroys a body's host object behind the registry's back; its entry stays, empty.
  void destroyOutside(size_t index) {
    // Since emptied entries stay in place, the indices of later calls still mean the same bodies.
    // A bad index makes at() throw.
    game.scene().destroy(registry().objects.at(index)->gameObject());
  }
};

// One clean-up mode and the display name of the body it has to remove from the ten.
struct ModeCase {
  AutoCleanMode mode;
  const char* removed;
};

class CleanupModeTest : public CleanupTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CleanupModeTest, OneBodyGoesBeforeTheNewOneComes) {
  fillToTheLimit(GetParam().mode);
  createNew();
  // The first UpdateCounter belongs to the deletion and the second to the creation. The
  // std::string is needed because two plain character pointers cannot be added.
  EXPECT_THAT(bus.entries, ElementsAre("ReachedMaxCount", std::string("DestroyedObject:") + GetParam().removed,
                                       "UpdateCounter", "UpdateCounter", "CreatedObject:New"));
  EXPECT_EQ(registry().objects.size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Modes, CleanupModeTest,
                         ::testing::Values(ModeCase{AutoCleanMode::Smaller, "B2"},  // the first of the lightest
                                           ModeCase{AutoCleanMode::First, "B0"},
                                           ModeCase{AutoCleanMode::Last, "B9"}));  // never the body being made

TEST_F(CleanupTest, FirstAndLastSkipBodiesThatNoLongerExist) {
  fillToTheLimit(AutoCleanMode::First);
  destroyOutside(0);
  destroyOutside(8);
  destroyOutside(9);
  // The frame lets the three destructions finish, so the clean-up really meets empty entries.
  game.frame();
  bus.entries.clear();
  // Only seven bodies still exist, yet one more has to go: the empty entries count towards the
  // limit of ten.
  createNew();
  EXPECT_EQ(bus.count("DestroyedObject:B1"), 1u);
  game.settings().SetAutocleanMode(AutoCleanMode::Last);
  // The entries of B8 and B9 are empty and New was added behind them, so Last has to take New and
  // not the body being made.
  registry().CreateObject({0.0f, 0.0f, 1200.0f}, Vec3{0.0f}, 500.0f, nullptr, "Newer");
  EXPECT_EQ(bus.count("DestroyedObject:New"), 1u) << "the newest body that still exists";
}

TEST_F(CleanupTest, WithNothingLeftToRemoveTheNewBodyComesAnyway) {
  // With a limit of zero the empty registry is already full, and there is no body the clean-up
  // could take.
  registry().maxObjects = 0;
  game.settings().SetEnableAutoclean(true);
  createNew();
  // New is the first body into an empty registry and so gets followed, hence the filter. One
  // UpdateCounter is left, the creation's, as nothing was deleted.
  EXPECT_THAT(bus.withoutFollow(), ElementsAre("ReachedMaxCount", "UpdateCounter", "CreatedObject:New"));
  EXPECT_EQ(registry().objects.size(), 1u);
}

TEST_F(CleanupTest, AModeOutsideTheListRemovesNothing) {
  fillToTheLimit(static_cast<AutoCleanMode>(7));
  createNew();
  EXPECT_THAT(bus.entries, ElementsAre("ReachedMaxCount", "UpdateCounter", "CreatedObject:New"));
  // The creation is not refused when the clean-up finds no victim, so the registry ends one above
  // its limit of ten.
  EXPECT_EQ(registry().objects.size(), 11u);
}

// Creates with `tool` as the gesture does when it is let go at `start`.
void release(accretion::GravityManager& registry, Pencils tool, Vec3 start) {
  // The tool has to be set before the event, because the event carries only the place and not what
  // to make.
  registry.SetPencil(tool);
  accretion::EventArgs args;
  args.initialPosition = start;
  accretion::EventManager::TriggerOnVectorUp(&args);
}

class UndoTest : public EmptyWorld {
 protected:
  // The qualifier is required: inside the class the plain name finds this member, which hides the
  // free function.
  void release(Pencils tool, Vec3 start) { simulation_tests::release(registry(), tool, start); }
  // Needs a recorded action, so call it after release(). The reference ends with the action, so a
  // test that undoes must copy what it wants to keep.
  const accretion::UserAction& top() { return UndoManager::Instance().ActionsStack().top(); }
};

TEST_F(UndoTest, UndoingAPresetRemovesWhatStillExistsInCreationOrder) {
  release(Pencils::RandomSystem, {0.0f, 0.0f, 0.0f});
  // A copy, because the undo below takes the action off the stack.
  const std::vector<platform::Ref<platform::SceneObject>> made = top().objectArray;
  ASSERT_EQ(made.size(), 36u);
  // Member 5 is absorbed by member 6 before the undo.
  GravityForce* absorbed = gravityOf(made[5]);
  GravityForce* survivor = gravityOf(made[6]);
  // The heavier body survives a merger, so the names are swapped to match the outcome. With equal
  // masses the second argument survives, which is already `survivor`.
  if (massOf(*absorbed) > massOf(*survivor)) std::swap(absorbed, survivor);
  registry().FuseObjects(absorbed, survivor);
  // Built before the undo, while the names can still be read. The 35 members left give two entries
  // each, 70 in all, in the order of creation.
  std::vector<std::string> expected;
  for (const auto& object : made) {
    if (object.get() == &absorbed->gameObject()) continue;
    expected.push_back("DestroyedObject:" + displayName(object.get()));
    expected.push_back("UpdateCounter");
  }
  const size_t depth = undoDepth();
  bus.entries.clear();
  UndoManager::Instance().UndoLastAction();
  EXPECT_EQ(undoDepth(), depth - 1);
  EXPECT_THAT(bus.withoutFollow(), ElementsAreArray(expected));
  EXPECT_TRUE(registry().objects.empty());
}

TEST_F(UndoTest, UndoAfterClearingEverythingUsesTheActionUpAndRemovesNothing) {
  release(Pencils::Rocky, {0.0f, 0.0f, 0.0f});
  release(Pencils::Gas, {500.0f, 0.0f, 0.0f});
  registry().ClearAll();
  // Taken after the clear, which has to leave both actions on the stack: the two undos below use
  // up one each.
  const size_t depth = undoDepth();
  bus.entries.clear();
  UndoManager::Instance().UndoLastAction();  // in the same frame as the clear
  EXPECT_EQ(undoDepth(), depth - 1);
  EXPECT_TRUE(bus.entries.empty());
  // This frame finishes the destruction. The first undo met bodies that were only marked as
  // destroyed, the second meets references that have become empty. The bus is not cleared in
  // between, so the frame must stay silent as well.
  game.frame();
  UndoManager::Instance().UndoLastAction();  // and after the bodies are gone
  EXPECT_EQ(undoDepth(), depth - 2);
  EXPECT_TRUE(bus.entries.empty());
}

TEST_F(UndoTest, UndoingAnAbsorbedBodyRemovesNothing) {
  release(Pencils::Rocky, {0.0f, 0.0f, 0.0f});
  GravityForce* rocky = gravityOf(top().objectArray.at(0));
  GravityForce& heavy = body(9000.0f, {300.0f, 0.0f, 0.0f}, Vec3{0.0f}, "Heavy");
  // Heavy outweighs the rocky body, so the one that goes is the one the recorded action points at.
  registry().FuseObjects(rocky, &heavy);
  ASSERT_TRUE(rocky->IsDestroyed());
  const size_t depth = undoDepth();
  bus.entries.clear();
  UndoManager::Instance().UndoLastAction();  // before the end of the frame of the merger
  EXPECT_EQ(undoDepth(), depth - 1);
  EXPECT_TRUE(bus.entries.empty());
  // The undo acts on the recorded object and does not pass on to the body that took over its mass.
  EXPECT_FALSE(heavy.IsDestroyed());
  EXPECT_EQ(registry().objects.size(), 1u);
}

TEST_F(UndoTest, UndoingABodyThatAbsorbedOthersRemovesItWhole) {
  release(Pencils::Yellow, {0.0f, 0.0f, 0.0f});
  GravityForce* star = gravityOf(top().objectArray.at(0));
  // A body made without a name gets a random one, so a fixed name is set for the comparison below.
  star->data->name = "Star";
  GravityForce& rock = body(300.0f, {300.0f, 0.0f, 0.0f});
  registry().FuseObjects(&rock, star);
  game.frame();
  bus.entries.clear();
  UndoManager::Instance().UndoLastAction();
  EXPECT_THAT(bus.withoutFollow(), ElementsAre("DestroyedObject:Star", "UpdateCounter"));
  EXPECT_TRUE(registry().objects.empty());
}

TEST_F(UndoTest, UndoWithAnEmptyStackDoesNothing) {
  release(Pencils::Rocky, {0.0f, 0.0f, 0.0f});
  auto& stack = UndoManager::Instance().ActionsStack();
  while (!stack.empty()) UndoManager::Instance().UndoLastAction();
  bus.entries.clear();
  UndoManager::Instance().UndoLastAction();
  EXPECT_TRUE(stack.empty());
  EXPECT_TRUE(bus.entries.empty());
  // No expectation follows; the call only has to return when it is given no action.
  UndoManager::Instance().UndoAction(nullptr);
}

TEST(UndoRunTest, ANewRunUndoesOnlyWhatItMadeItself) {
  {
    // The inner block ends this run before the next one begins, so the two never share the undo
    // manager at the same time.
    testing_support::GameFixture first;
    release(first.registry(), Pencils::Rocky, {0.0f, 0.0f, 0.0f});
    // Without a recorded action here, the empty stack checked below would prove nothing.
    ASSERT_FALSE(UndoManager::Instance().ActionsStack().empty());
  }
  testing_support::GameFixture second;
  auto& stack = UndoManager::Instance().ActionsStack();
  EXPECT_TRUE(stack.empty()) << "the history of the run before is gone with it";
  release(second.registry(), Pencils::Rocky, {0.0f, 0.0f, 0.0f});
  // Counted after the creation, so the undo has to take away exactly one body and leave whatever
  // else the run holds.
  const size_t bodies = second.registry().objects.size();
  UndoManager::Instance().UndoLastAction();
  EXPECT_EQ(second.registry().objects.size(), bodies - 1);
  EXPECT_TRUE(stack.empty());
}

}  // namespace
}  // namespace simulation_tests
