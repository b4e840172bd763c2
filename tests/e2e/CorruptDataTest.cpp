// Corrupted copies of the authored data are refused at load with the file and
// field, before anything runs; the untouched data loads as it is.
#include "support/GameFixture.hpp"
#include "support/Runner.hpp"
#include "support/SharedLooks.hpp"

#include "platform/data/ParticleTemplates.hpp"
#include "platform/data/Resources.hpp"
#include "scenes/GameData.hpp"
#include "scenes/SceneAssets.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::GameFixture;

// A fresh copy of the assets folder with one value of one file replaced.
struct Corruption {
  std::string file;     // under assets/
  std::string pointer;  // JSON pointer of the value to replace, or "" for the whole text
  json value;           // what goes there (a string as the whole text when pointer is "")
  std::string message;  // a part of the expected message, after the file name
};

std::string copyAssets(const std::string& name) {
  const std::string root = testing_support::makeTempDir(name);
  fs::copy(fs::path(ACCRETION_SOURCE_DIR) / "assets", root, fs::copy_options::recursive);
  return root;
}

void corrupt(const std::string& root, const Corruption& c) {
  const std::string path = root + "/" + c.file;
  if (c.pointer.empty()) {
    std::ofstream(path, std::ios::trunc) << c.value.get<std::string>();
    return;
  }
  json document = json::parse(std::ifstream(path));
  document[json::json_pointer(c.pointer)] = c.value;
  std::ofstream(path, std::ios::trunc) << document.dump();
}

// The templates the tier list names, from the scene assets of a game fixture.
const accretion::SceneAssets& sceneAssets() {
  static const GameFixture fixture(GameFixture::Options{.start = false});
  return GameFixture::assets();
}

// Every problem with the game data of the assets at `root`, joined.
std::string loadProblems(const std::string& root) {
  sceneAssets();
  platform::Log log;
  platform::Resources resources(log, root, testing_support::sharedLooks());
  accretion::GameData data;
  const auto templates = [](std::string_view name) { return sceneAssets().templateNamed(name); };
  return accretion::loadGameData(root + "/data", resources, *testing_support::sharedLooks(), templates, data).joined();
}

json repeated(const json& item, int count) { return json(std::vector<json>(static_cast<size_t>(count), item)); }

TEST(CorruptDataTest, TheAuthoredDataLoadsWithoutAProblem) {
  EXPECT_EQ(loadProblems(std::string(ACCRETION_SOURCE_DIR) + "/assets"), "");
}

TEST(CorruptDataTest, ValuesAndListsOutsideTheirRangesAreRefusedWithFileAndField) {
  const json tier = json::parse(std::ifstream(std::string(ACCRETION_SOURCE_DIR) + "/assets/data/tiers.json"))["tiers"][0];
  const Corruption cases[] = {
      // Sizes that would take the memory of the machine or stall a frame.
      {"data/tiers.json", "/tiers", repeated(tier, 1000), "tiers.json: tiers: expected 1 to 64 elements, found 1000"},
      {"data/tiers.json", "/tiers/1/terrainTextures", repeated("procedural:ice", 500),
       "tiers.json: tiers[1].terrainTextures: expected 0 to 32 elements, found 500"},
      {"data/tiers.json", "/tiers/0/name", std::string(5000, 'x'),
       "tiers.json: tiers[0].name: longer than 1024 characters"},
      {"data/tiers.json", "/massToScaleCurve", repeated({0, 1}, 300),
       "tiers.json: massToScaleCurve: expected at most 256 keys, found 300"},
      // Numbers that make stars at 1e29, merge every body into one or turn scales negative.
      {"data/binarySystems.json", "/binarySystems/0/distance", 1e30,
       "binarySystems.json: binarySystems[0].distance: must be between 0 and 5000, found 1E+30"},
      {"data/binarySystems.json", "/binarySystems/2/relativeVelocity", -5,
       "binarySystems.json: binarySystems[2].relativeVelocity: must be between 0 and 5000, found -5"},
      {"data/binarySystems.json", "/binarySystems/1/orbitalMass", 1e9,
       "binarySystems.json: binarySystems[1].orbitalMass: must be between 0 and 80000"},
      {"data/tiers.json", "/massToScaleCurve/3/1", 1e30,
       "tiers.json: massToScaleCurve: gives "},
      {"data/tiers.json", "/massToScaleCurve/0/1", -1,
       "tiers.json: massToScaleCurve: gives -1 at the mass 0 (must be between 0.01 and 1000)"},
      {"data/tiers.json", "/massToGridForceRadiusCurve/0", json{{"time", 0}, {"value", 4}, {"outTangent", -1e6}},
       "tiers.json: massToGridForceRadiusCurve: gives -"},
      {"data/tiers.json", "/tiers/7/lightRange", 1e30,
       "tiers.json: tiers[7].lightRange: must be between 0 and 10000, found 1E+30"},
      {"data/tiers.json", "/tiers/9/lens", 100, "tiers.json: tiers[9].lens: must be between 0 and 8, found 100"},
      {"data/tiers.json", "/tiers/9/ringMaterial", "Materials/NoSuchDisc",
       "tiers.json: tiers[9].ringMaterial: no material 'Materials/NoSuchDisc'"},
      {"data/tiers.json", "/tiers/1/tiltMask", {1, 0, 1e20},
       "tiers.json: tiers[1].tiltMask[2]: must be between 0 and 1, found 1E+20"},
      {"data/solarSystem.json", "/bodies/earthData/tiltedAxisDegress", 1e30,
       "solarSystem.json: bodies.earthData.tiltedAxisDegress: must be between -360 and 360, found 1E+30"},
      {"data/solarSystem.json", "/bodies/saturnData/ringsScale", -1,
       "solarSystem.json: bodies.saturnData.ringsScale: must be between 0 and 100, found -1"},
      {"data/solarSystem.json", "/bodies/earthData/atmosphereThickness", 1e9,
       "solarSystem.json: bodies.earthData.atmosphereThickness: must be between 0 and 10"},
      {"data/solarSystem.json", "/bodies/moonData/worldNameKey", "",
       "solarSystem.json: bodies.moonData.worldNameKey: must not be empty"},
      // A material the game cannot draw a body without is an error at load, not when the body is made.
      {"SolarSystem/Materials/Earth.json", "/kind", 5,
       "solarSystem.json: bodies.earthData.surfaceMaterialPath: "},
      {"SolarSystem/Materials/SaturnRings.json", "", std::string("{\"kind\": \"unlit\",, }"),
       "solarSystem.json: bodies.saturnData.ringsMaterialPath: "},
      {"SolarSystem/Materials/EarthClouds.json", "/floats", repeated(1, 1),
       "solarSystem.json: bodies.earthData.atmosphereMaterialPath: "},
  };
  for (const Corruption& c : cases) {
    const std::string root = copyAssets("corrupt");
    corrupt(root, c);
    const std::string problems = loadProblems(root);
    EXPECT_NE(problems.find(c.message), std::string::npos) << c.file << c.pointer << ":\n" << problems;
    fs::remove_all(root);
  }
}

TEST(CorruptDataTest, AMaterialCheckReportsTheFieldAndPassesAMissingAsset) {
  // The scene assets read the core materials of the application's own assets folder.
  const std::string root = copyAssets("material");
  corrupt(root, {"Materials/Standard.json", "/floats", json{{"_Glossiness", 1e30}}, ""});
  platform::Log log;
  platform::Resources resources(log, root, testing_support::sharedLooks());
  platform::DataErrors errors;
  EXPECT_FALSE(resources.checkMaterial("Materials/Standard", errors));
  EXPECT_NE(errors.joined().find("Standard.json: floats._Glossiness: must be between -1000000 and 1000000, found 1E+30"),
            std::string::npos)
      << errors.joined();
  EXPECT_TRUE(resources.checkMaterial("Materials/NoSuchMaterial", errors)) << "no such asset is no fault";
}

TEST(CorruptDataTest, ParticleEffectsTooWideOrTooDeepAreRefused) {
  const json child = {{"name", "Spark"}, {"system", {{"maxParticles", 10}}}};
  json deep = child;
  for (int i = 0; i < 6; ++i) deep = {{"name", "Level"}, {"children", {deep}}};
  struct Case {
    json effect;
    std::string message;
  };
  const Case cases[] = {
      {{{"children", repeated(child, 100000)}}, "fx.json: children: an effect has at most 32 systems and children"},
      {{{"children", {deep}}}, "children nest at most 4 deep"},
      {{{"system", {{"maxParticles", 100000}}}}, "fx.json: system.maxParticles: must be between 1 and 10000"},
      {{{"system", {{"bursts", repeated({{"time", 0}, {"count", 1}}, 100)}}}},
       "fx.json: system.bursts: expected 0 to 64 elements, found 100"},
      {{{"children", {{{"name", "Far"}, {"position", {0, 1e30, 0}}}}}},
       "fx.json: children[0].position[1]: must be between -10000 and 10000, found 1E+30"},
  };
  for (const Case& c : cases) {
    platform::ParticleTemplates templates;
    const std::string problems = templates.add("fx", c.effect.dump(), "fx.json").joined();
    EXPECT_NE(problems.find(c.message), std::string::npos) << problems;
    EXPECT_FALSE(templates.get("fx"));
  }
}

}  // namespace
