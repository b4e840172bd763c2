// `accretion --open FILE` end to end: a good save opens in the main scene with
// its bodies; a bad one stops the run before it starts with exit 2 and a
// message naming the file and the field.
#include "support/GameFixture.hpp"
#include "support/Runner.hpp"
#include "support/ScratchDir.hpp"

#include "simulation/GravityManager.hpp"
#include "simulation/SandboxSave.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using testing_support::readFile;
using testing_support::runAccretion;
using testing_support::writeFile;

// A save of the start-up system a second in, and its body count.
std::pair<std::string, size_t> startUpSave() {
  testing_support::GameFixture game;
  game.frames(60);
  const auto saved = accretion::gatherSandbox(game.registry(), "start", "2026-12-24T07:50:02Z");
  return {accretion::writeSandboxFile(saved), saved.state.bodies.size()};
}

// Counts live GravityForce components rather than objects, since a body is an object that carries
// one. Parsing runs with exceptions off, so a dump that is not JSON gives 0, which a count above 1
// in the caller cannot equal.
size_t bodiesInDump(const std::string& path) {
  const nlohmann::json dump = nlohmann::json::parse(readFile(path), nullptr, false);
  size_t bodies = 0;
  // at() throws on a discarded value, so this return has to come before the loop.
  if (dump.is_discarded()) return 0;
  for (const auto& object : dump.at("objects")) {
    for (const auto& component : object.at("components")) {
      bodies += component.at("type") == "GravityForce" && !component.at("isDestroyed").get<bool>() ? 1 : 0;
    }
  }
  return bodies;
}

TEST(OpenSaveRunTest, AGoodSaveOpensInTheMainSceneAndABadOneStopsTheRunWithExit2) {
  testing_support::ScratchDir dir;
  const auto [text, count] = startUpSave();
  // Two or more bodies keep the 0 of an unreadable dump from matching, and leave a bodies[0] to
  // copy and rename below.
  ASSERT_GT(count, 1u);
  const std::string good = dir.file("good.json");
  writeFile(good, text);
  const std::string dump = dir.file("dump.json");
  const auto run = runAccretion({"--headless", "--open", good, "--frames", "1", "--dump", dump, "--analytics", "off"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(bodiesInDump(dump), count);

  // ordered_json keeps the key order of the save when it is dumped again; plain json would sort
  // the keys.
  const auto json = nlohmann::ordered_json::parse(text);
  // The loop adds copies while 250 or fewer are held, so it stops at 251, the number the message
  // must name.
  auto tooMany = json;
  while (tooMany["bodies"].size() <= 250) tooMany["bodies"].push_back(tooMany["bodies"][0]);
  auto longName = json;
  longName["bodies"][0]["name"] = std::string(1000000, 'x');
  // Entry i is written to names[i], so both arrays must keep the same order. The cut text is no
  // longer JSON and has no field to name, hence just the file and a colon.
  const std::pair<std::string, std::string> bad[] = {
      {text.substr(0, text.size() / 3), "truncated.json:"},
      {tooMany.dump(), "too-many.json: bodies: holds 251 bodies"},
      {longName.dump(), "long-name.json: bodies[0].name: longer than"},
  };
  const char* names[] = {"truncated.json", "too-many.json", "long-name.json"};
  for (size_t i = 0; i < std::size(bad); ++i) {
    const std::string path = dir.file(names[i]);
    writeFile(path, bad[i].first);
    const auto refused = runAccretion({"--headless", "--open", path, "--analytics", "off"});
    EXPECT_EQ(refused.status, 2) << names[i];
    EXPECT_NE(refused.output.find(bad[i].second), std::string::npos) << refused.output;
    EXPECT_EQ(refused.output.find("frames,"), std::string::npos) << "nothing ran";
  }
}

}  // namespace
