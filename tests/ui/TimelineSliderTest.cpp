// The time bar's timeline in the main scene: scrubbing back pauses time and
// shows the recorded moment in the bodies, the list and the counter; letting
// go keeps it paused there and reports "Rewind" once; play runs on from it.
#include "support/GameFixture.hpp"

#include "platform/ui/Text.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/TimeControl.hpp"
#include "simulation/SandboxHistory.hpp"
#include "ui/ObjectsCounter.hpp"
#include "ui/ObjectsScrollList.hpp"
#include "ui/TimelineSlider.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(TimelineSliderTest, ScrubbingBackShowsTheMomentPausedAndPlayRunsOnFromIt) {
  testing_support::GameFixture game;
  while (game.app().time().time() < 12.0) game.frame();  // the start-up system merges meanwhile
  auto& timeline = *game.scene().findObjectOfType<accretion::TimelineSlider>();
  auto& history = *game.scene().findObjectOfType<accretion::SandboxHistory>();
  const size_t recorded = history.size();
  // The slider follows in the next frame's updates, the capture comes after them.
  EXPECT_EQ(timeline.slider->maxValue(), static_cast<float>(recorded - 2));
  EXPECT_EQ(timeline.slider->value(), timeline.slider->maxValue()) << "the handle on the newest moment";
  const size_t bodiesThen = history.at(1).bodies.size();
  ASSERT_GT(bodiesThen, game.registry().objects.size()) << "bodies merged since";

  timeline.slider->setValue(1.0f);
  EXPECT_EQ(game.app().time().timeScale(), 0.0f);
  EXPECT_EQ(game.app().time().time(), history.at(1).time);
  game.frame();
  EXPECT_EQ(game.registry().objects.size(), bodiesThen);
  const auto* counter = game.scene().findObjectOfType<accretion::ObjectsCounter>();
  ASSERT_TRUE(counter && counter->text);
  EXPECT_NE(counter->text->text().find(std::to_string(bodiesThen)), std::string::npos) << counter->text->text();
  game.frames(30);
  EXPECT_EQ(history.size(), recorded) << "paused there, the later moments stay";
  EXPECT_EQ(timeline.slider->value(), 1.0f);
  const auto names = game.analytics().names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "Rewind"), 1);

  game.timeControl().ResetTime();
  game.frame();
  EXPECT_EQ(history.size(), 2u) << "play drops what came after the moment";
}

}  // namespace
