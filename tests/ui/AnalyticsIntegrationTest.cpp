// Start and quit reports, sent whatever enableAnalytics says.
#include "support/TestApp.hpp"

#include "platform/core/Scene.hpp"
#include "ui/AnalyticsIntegration.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace accretion {
namespace {

using testing::ElementsAre;

TEST(AnalyticsIntegrationTest, ReportsTheStartAndTheQuitEvenWhenSwitchedOff) {
  // The start and quit reports must be identical for both settings, so each pass builds a new
  // application with its own recorder.
  for (const bool enabled : {true, false}) {
    testing_support::TestApp test([enabled](platform::Scene& scene) {
      scene.createObject("analytics").addComponent<AnalyticsIntegration>().enableAnalytics = enabled;
    });
    test.frame();
    EXPECT_THAT(test.analytics().names(), ElementsAre("StartApp")) << enabled;
    // The second frame must add no event: StartApp is still expected once, with QuitApp following
    // from the shutdown.
    test.frame();
    test.app().shutdown();
    EXPECT_THAT(test.analytics().names(), ElementsAre("StartApp", "QuitApp")) << enabled;
  }
}

}  // namespace
}  // namespace accretion
