// The main scene's start: the proto-system at the screen centre, followed.
#include "support/GameFixture.hpp"

#include "input/InputInterface.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"

#include <gtest/gtest.h>

using testing_support::GameFixture;

// Builds the fixture and, without clearing bodies or running frames itself, checks what start-up
// left: 36 bodies, a star and 35 members as the proto-system tool makes, with the controller
// following the heaviest one's own transform.
TEST(StartUpTest, TheSceneStartsWithAProtoSystemAroundTheHeaviestBody) {
  GameFixture game;
  auto& registry = game.registry();
  ASSERT_EQ(registry.objects.size(), 36u);
  accretion::GravityForce* largest = registry.getLargestObject();
  ASSERT_NE(largest, nullptr);
  EXPECT_FLOAT_EQ(largest->myRigidbody->mass(), 9000.0f);
  EXPECT_EQ(game.controller().FollowedObject(), &largest->transform());
  EXPECT_EQ(game.log().count(platform::LogLevel::Error, ""), 0u) << "no error at start";
}
