// Ten seconds of the main scene in the real executable: the start-up system
// collapses around its star while mergers and gravity keep mass and momentum.
#include "support/Runner.hpp"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// What the comparison needs from one dumped body. Doubles keep the rounding of the sums far below
// the tolerances used.
struct Body {
  double mass = 0.0;
  glm::dvec3 velocity{0.0};
};

struct Picture {
  std::vector<Body> bodies;
  double totalMass = 0.0;
  glm::dvec3 momentum{0.0};
  // Opposite momenta cancel, so their sum cannot serve as a measure of the error: masses of 10 at
  // speeds 3 and -3 give a momentum of 0 but a scale of 60.
  double momentumScale = 0.0;  // sum of |m v|, the size of the rounding
};

Picture bodiesIn(const std::string& dumpFile) {
  // With exceptions turned off, bad JSON comes back as a discarded value, which has to be tested
  // before the value is used.
  const nlohmann::json dump = nlohmann::json::parse(testing_support::readFile(dumpFile), nullptr, false);
  Picture picture;
  if (dump.is_discarded() || !dump.contains("objects")) {
    // ASSERT macros cannot be used in a function that returns a value. The failure is recorded and
    // the empty picture then stops the test at its count of 36.
    ADD_FAILURE() << "no readable dump at " << dumpFile;
    return picture;
  }
  for (const auto& object : dump.at("objects")) {
    for (const auto& component : object.at("components")) {
      // Objects without this component, such as scenery, add nothing to the sums.
      if (component.at("type") != "GravityForce") continue;
      Body body;
      body.mass = component.at("mass").get<double>();
      const auto& v = component.at("velocity");
      body.velocity = {v.at(0).get<double>(), v.at(1).get<double>(), v.at(2).get<double>()};
      picture.bodies.push_back(body);
      picture.totalMass += body.mass;
      picture.momentum += body.mass * body.velocity;
      picture.momentumScale += body.mass * glm::length(body.velocity);
    }
  }
  return picture;
}

Picture run(const std::string& dir, const std::string& frames) {
  // The frame count is part of the name, so the two runs in one directory do not overwrite each
  // other's dump.
  const std::string dumpFile = dir + "/dump-" + frames + ".json";
  // Each call starts the program afresh. The fixed seed gives both runs the same start-up system,
  // so their dumps can be compared as two moments of one story.
  const testing_support::RunResult result = testing_support::runAccretion(
      {"--headless", "--scene", "main", "--seed", "11", "--frames", frames, "--dump", dumpFile, "--analytics", "off"});
  EXPECT_EQ(result.status, 0) << result.output;
  return bodiesIn(dumpFile);
}

TEST(HeadlessRunTest, TheStartUpSystemCollapsesAroundItsStarKeepingMassAndMomentum) {
  const std::string dir = testing_support::makeTempDir("collapse");
  const Picture first = run(dir, "1");
  const Picture later = run(dir, "600");
  ASSERT_EQ(first.bodies.size(), 36u);

  int heavy = 0;
  for (const Body& body : later.bodies) heavy += body.mass >= 9000.0 ? 1 : 0;
  EXPECT_EQ(heavy, 1) << "one central body";
  EXPECT_LE(later.bodies.size(), 36u) << "at most 35 others";
  EXPECT_NEAR(later.totalMass, first.totalMass, first.totalMass * 1e-6);
  // The larger of the two scales is used, since the speeds change as the system collapses. A scale
  // of 60 would allow an error of 0.0012 on each axis.
  const double tolerance = 2e-5 * std::max(first.momentumScale, later.momentumScale);
  EXPECT_NEAR(later.momentum.x, first.momentum.x, tolerance);
  EXPECT_NEAR(later.momentum.y, first.momentum.y, tolerance);
  EXPECT_NEAR(later.momentum.z, first.momentum.z, tolerance);
}

}  // namespace
