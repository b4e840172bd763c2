// The readout of conserved quantities in the main scene: hidden and idle by
// default, shown by the setting, and its drift starting again from zero at
// every change the user makes (a spawn, a deletion, a merger, a clear).
#include "support/GameFixture.hpp"

#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SceneSettings.hpp"
#include "ui/ConservedReadout.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace accretion {
namespace {

using testing_support::GameFixture;

// Runs the whole game through a GameFixture and reads the readout component that its scene must
// already hold. One test flips the setting and compares the panel, the summed body count and the
// text before and after. The other starts a fresh game for each change, lets three bodies drift,
// makes the change, then expects the baseline to count the bodies now in the registry. The checks
// after a change wait for one more frame, in which the readout catches up.
ConservedReadout& readoutOf(GameFixture& game) { return *game.scene().findObjectOfType<ConservedReadout>(); }

TEST(ConservedReadoutTest, HiddenByDefaultAndShownBySetting) {
  GameFixture game;
  ConservedReadout& readout = readoutOf(game);
  game.frames(20);
  EXPECT_FALSE(game.settings().enableConservedReadout);
  EXPECT_FALSE(readout.shown());
  EXPECT_FALSE(readout.panel->activeSelf());
  EXPECT_EQ(readout.quantities().current().bodies, 0u) << "nothing was summed while hidden";

  game.settings().SetEnableConservedReadout(true);
  game.frame();
  EXPECT_TRUE(readout.shown());
  EXPECT_TRUE(readout.panel->activeSelf());
  EXPECT_EQ(readout.quantities().current().bodies, game.registry().objects.size());
  // Three line breaks mean four lines only because the text does not end in one.
  EXPECT_EQ(std::count(readout.values->text().begin(), readout.values->text().end(), '\n'), 3)
      << "four values: " << readout.values->text();
  EXPECT_EQ(readout.values->text().find("e+"), std::string::npos)
      << "totals as whole numbers, not exponents: " << readout.values->text();

  game.settings().SetEnableConservedReadout(false);
  game.frame();
  EXPECT_FALSE(readout.panel->activeSelf());
}

TEST(ConservedReadoutTest, TheDriftStartsAgainAtEveryChangeTheUserMakes) {
  struct Case {
    const char* change;
    std::function<void(GameFixture&)> make;
  };
  const Case cases[] = {
      {"spawn", [](GameFixture& g) { g.createBody(300.0f, {150.0f, 0.0f, 150.0f}, {0.0f, 0.0f, 3.0f}); }},
      {"delete", [](GameFixture& g) { g.registry().DeleteObject(g.registry().objects.back().get(), false); }},
      {"merger",
       [](GameFixture& g) {
         // Two bodies on a collision course, made frames before they meet.
         g.createBody(500.0f, {400.0f, 0.0f, 400.0f}, {0.0f, 0.0f, 5.0f});
         // The gap of 40 along x closes at 40 per second while both share the same z speed, so
         // they meet within about a second.
         g.createBody(400.0f, {440.0f, 0.0f, 400.0f}, {-40.0f, 0.0f, 5.0f});
         const size_t made = g.registry().objects.size();
         // A merger in these two frames would keep the loop below from starting and end in the
         // failure.
         g.frames(2);
         for (int i = 0; i < 300 && g.registry().objects.size() == made; ++i) {
           g.frame();
           if (g.registry().objects.size() != made) return;  // the merger's frame
         }
         ADD_FAILURE() << "no merger";
       }},
      {"clear", [](GameFixture& g) { g.registry().ClearAll(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    GameFixture game;
    game.settings().SetEnableConservedReadout(true);
    ConservedReadout& readout = readoutOf(game);
    // A star and two planets well apart, left to drift a while.
    game.clearBodies();
    game.createBody(20000.0f, {0.0f, 0.0f, 0.0f});
    game.createBody(100.0f, {100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 14.0f});
    game.createBody(80.0f, {-160.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -10.0f});
    game.frames(120);
    ASSERT_EQ(game.registry().objects.size(), 3u);
    // Without a drift before the change, the zeros checked afterwards would prove no restart.
    ASSERT_NE(readout.quantities().energyDriftPpm(), 0.0) << "the orbits have drifted";
    const size_t before = game.registry().objects.size();

    c.make(game);
    // The merger case has already stopped on the frame that joined the bodies; one more frame
    // would let drift build up on the new baseline.
    if (std::string(c.change) != "merger") game.frame();
    // From 3 bodies, a spawn gives 4, a deletion 2 and a clear 0; the merger adds two and loses
    // one, which gives 4.
    EXPECT_NE(game.registry().objects.size(), before);
    EXPECT_EQ(readout.quantities().baseline().bodies, game.registry().objects.size());
    EXPECT_EQ(readout.quantities().energyDriftPpm(), 0.0);
    EXPECT_EQ(readout.quantities().momentumDriftPpm(), 0.0);
  }
}

}  // namespace
}  // namespace accretion
