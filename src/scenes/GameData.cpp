// Reading and checking the tier list, curves, presets and catalogue records.
#include "scenes/GameData.hpp"

#include "appearance/looks/ProceduralLooks.hpp"
#include "platform/data/Resources.hpp"
#include "simulation/PencilsTable.hpp"

#include <cmath>

namespace accretion {

using platform::DataErrors;
using platform::DataNode;

namespace {

constexpr float kMaxMass = 80000.0f;

platform::TexturePtr readTexture(const DataNode& node, platform::Resources& resources) {
  const std::string reference = node.asString();
  if (reference.empty()) return nullptr;
  platform::TexturePtr texture = resources.texture(reference);
  if (!texture) node.report("no texture '" + reference + "'");
  return texture;
}

platform::ObjectTemplate readTemplate(const DataNode& node, const TemplateLookup& templates) {
  const std::string name = node.asString();
  if (name.empty()) return {};
  auto found = templates(name);
  if (!found) {
    node.report("no template '" + name + "'");
    return {};
  }
  return *found;
}

std::shared_ptr<ObjectTier> readTier(const DataNode& node, platform::Resources& resources, ProceduralLooks& looks,
                                     const TemplateLookup& templates) {
  node.expectOnly({"name", "minMass", "maxMass", "spheric", "meshes", "terrainTextures", "freeAxis", "tiltMask",
                   "atmosphere", "emitLight", "lightColor", "lightRange", "hasRings", "ringColors",
                   "fireSprayParticle", "fireCycloneParticle", "fireMistParticle", "schemeColor", "schemeIcon",
                   "changeAspectAfterCollision"});
  auto tier = std::make_shared<ObjectTier>();
  tier->name = node["name"].asString();
  if (tier->name.empty()) node["name"].report("must not be empty");
  tier->minMass = node["minMass"].asFloatIn(0.0f, kMaxMass);
  tier->maxMass = node["maxMass"].asFloatIn(0.0f, kMaxMass);
  if (tier->maxMass < tier->minMass) node["maxMass"].report("must not be below minMass");
  tier->spheric = node.optBool("spheric", true);
  tier->freeAxis = node.optBool("freeAxis", false);
  if (node.has("tiltMask")) tier->tiltMask = node["tiltMask"].asVec3();
  tier->atmosphere = node.optBool("atmosphere", false);
  tier->emitLight = node.optBool("emitLight", false);
  if (node.has("lightColor")) tier->lightColor = node["lightColor"].asColor();
  tier->lightRange = node.optFloat("lightRange", 0.0f);
  tier->hasRings = node.optBool("hasRings", false);
  tier->changeAspectAfterCollision = node.optBool("changeAspectAfterCollision", true);

  const DataNode textures = node["terrainTextures"];
  for (size_t i = 0; i < textures.size(); ++i) {
    if (auto texture = readTexture(textures.at(i), resources)) tier->terrainTextures.push_back(texture);
  }
  if (textures.isArray() && textures.size() == 0) textures.report("needs at least one texture");
  if (!tier->spheric) {
    const DataNode meshes = node["meshes"];
    for (size_t i = 0; i < meshes.size(); ++i) {
      if (auto shape = readTemplate(meshes.at(i), templates)) tier->meshes.push_back(shape);
    }
    if (meshes.isArray() && meshes.size() == 0) meshes.report("a band that is not spheric needs at least one mesh");
  }
  if (tier->hasRings) {
    const DataNode colors = node["ringColors"];
    for (size_t i = 0; i < colors.size(); ++i) tier->ringColors.push_back(colors.at(i).asColor());
    if (colors.isArray() && colors.size() == 0) colors.report("a ringed band needs at least one colour");
  }
  if (node.has("fireSprayParticle")) tier->fireSprayParticle = readTemplate(node["fireSprayParticle"], templates);
  if (node.has("fireCycloneParticle")) tier->fireCycloneParticle = readTemplate(node["fireCycloneParticle"], templates);
  if (node.has("fireMistParticle")) tier->fireMistParticle = readTemplate(node["fireMistParticle"], templates);
  tier->schemeColor = node["schemeColor"].asColor();
  tier->schemeColorTexture = looks.tintedIcon(node["schemeIcon"].asColor());
  return tier;
}

// Every rounded mass from 0 to 80000 must fall in some band (bands in list
// order; a mass falls in the first band that holds it).
void checkCoverage(const std::vector<ObjectTierPtr>& tiers, const DataNode& list) {
  for (int mass = 0; mass <= static_cast<int>(kMaxMass); ++mass) {
    const float value = static_cast<float>(mass);
    bool covered = false;
    for (const auto& tier : tiers) covered |= tier->minMass <= value && value <= tier->maxMass;
    if (!covered) {
      list.report("no band holds the mass " + std::to_string(mass));
      return;
    }
  }
}

void readTiers(const std::string& directory, platform::Resources& resources, ProceduralLooks& looks,
               const TemplateLookup& templates, GameData& out, DataErrors& errors) {
  const auto document = platform::DataDocument::load(directory + "/tiers.json", errors);
  const DataNode root = document.root();
  root.expectOnly({"tiers", "massToScaleCurve", "massToGridForceRadiusCurve"});
  const DataNode list = root["tiers"];
  for (size_t i = 0; i < list.size(); ++i) out.tiers.push_back(readTier(list.at(i), resources, looks, templates));
  if (document.ok() && errors.empty()) checkCoverage(out.tiers, list);
  out.massToScaleCurve = root["massToScaleCurve"].asCurve();
  out.massToGridForceRadiusCurve = root["massToGridForceRadiusCurve"].asCurve();
}

void readBinarySystems(const std::string& directory, GameData& out, DataErrors& errors) {
  const auto document = platform::DataDocument::load(directory + "/binarySystems.json", errors);
  const DataNode list = document.root()["binarySystems"];
  for (size_t i = 0; i < list.size(); ++i) {
    const DataNode node = list.at(i);
    node.expectOnly({"PreConfName", "centralMass", "orbitalMass", "distance", "relativeVelocity"});
    BinarySystemData preset;
    preset.PreConfName = node["PreConfName"].asString();
    preset.centralMass = node.optFloat("centralMass", preset.centralMass);
    preset.orbitalMass = node.optFloat("orbitalMass", preset.orbitalMass);
    preset.distance = node.optFloat("distance", preset.distance);
    preset.relativeVelocity = node.optFloat("relativeVelocity", preset.relativeVelocity);
    out.binarySystems.push_back(preset);
  }
  if (list.isArray() && list.size() < 3) list.report("needs the three presets of the binary tools");
}

void readSolarSystem(const std::string& directory, GameData& out, DataErrors& errors) {
  const auto document = platform::DataDocument::load(directory + "/solarSystem.json", errors);
  const DataNode bodies = document.root()["bodies"];
  for (std::string_view field : solarSystemRecordNames()) {
    const DataNode node = bodies[field];
    node.expectOnly({"worldNameKey", "worldMass", "surfaceMaterialPath", "atmosphereThickness",
                     "atmosphereMaterialPath", "ringsScale", "ringsMaterialPath", "tiltedAxisDegress"});
    CustomWorldData record;
    record.worldNameKey = node["worldNameKey"].asString();
    record.worldMass = node["worldMass"].asFloatIn(0.0f, kMaxMass);
    record.surfaceMaterialPath = node.optString("surfaceMaterialPath", record.surfaceMaterialPath);
    record.atmosphereThickness = node.optFloat("atmosphereThickness", record.atmosphereThickness);
    record.atmosphereMaterialPath = node.optString("atmosphereMaterialPath", record.atmosphereMaterialPath);
    record.ringsScale = node.optFloat("ringsScale", record.ringsScale);
    record.ringsMaterialPath = node.optString("ringsMaterialPath", record.ringsMaterialPath);
    record.tiltedAxisDegress = node.optFloat("tiltedAxisDegress", record.tiltedAxisDegress);
    out.solarSystem.emplace(std::string(field), std::move(record));
  }
}

}  // namespace

const std::vector<std::string_view>& solarSystemRecordNames() {
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names;
    for (const PencilRow& row : pencilsTable()) {
      if (row.creator == PencilCreator::Catalogue) names.push_back(row.record);
    }
    return names;
  }();
  return kNames;
}

DataErrors loadGameData(const std::string& directory, platform::Resources& resources, ProceduralLooks& looks,
                        const TemplateLookup& templates, GameData& out) {
  DataErrors errors;
  readTiers(directory, resources, looks, templates, out, errors);
  readBinarySystems(directory, out, errors);
  readSolarSystem(directory, out, errors);
  return errors;
}

}  // namespace accretion
