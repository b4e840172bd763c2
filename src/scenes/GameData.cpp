// Reading and checking the tier list, curves, presets and catalogue records.
#include "scenes/GameData.hpp"

#include "appearance/looks/ProceduralLooks.hpp"
#include "platform/data/Resources.hpp"
#include "platform/math/FloatText.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/PencilsTable.hpp"

#include <cmath>

namespace accretion {

using platform::DataErrors;
using platform::DataNode;

namespace {

// Turns the three data files, tiers.json, binarySystems.json and solarSystem.json, into one
// GameData. loadGameData runs a reader for each file, and all of them report into a single
// DataErrors instead of stopping at the first fault, so one run can list many problems. The
// readers keep filling the output after a report; its contents can be relied on only when the
// returned list is empty. The limits below bound what an author may write, and the two sweeps over
// the masses test what single fields cannot show: gaps between bands and curves that leave their
// range.
constexpr std::size_t kMostTiers = 64;
constexpr std::size_t kMostLooks = 32;  // textures, meshes and ring colours of one band
constexpr float kMostLightRange = 10000.0f;
constexpr float kMostLens = 8.0f;  // body radii: a lens much wider would bend most of the screen
constexpr float kMostDistance = 5000.0f;  // world units of a binary preset's separation
constexpr float kMostSpeed = 5000.0f;
constexpr std::size_t kMostPresets = 16;
constexpr float kMostShellThickness = 10.0f;  // of the body's radius
constexpr float kMostRingsScale = 100.0f;
// What the two curves may give for any mass of a body: a body's scale and the
// radius of its dent in the warp grid.
constexpr float kLeastScale = 0.01f;
constexpr float kMostScale = 1000.0f;
constexpr float kMostGridRadius = 10000.0f;

// Null means either an empty reference, which adds no report here, or an unknown texture, which
// does. The caller drops null in both cases, so a band can end up with fewer textures than its
// array has entries.
platform::TexturePtr readTexture(const DataNode& node, platform::Resources& resources) {
  const std::string reference = node.asString();
  if (reference.empty()) return nullptr;
  platform::TexturePtr texture = resources.texture(reference);
  if (!texture) node.report("no texture '" + reference + "'");
  return texture;
}

// The lookup's empty optional becomes a report plus a default template, so callers need no error
// path of their own.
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

// A tier comes back even when fields were reported, so the caller can go on to the next band and
// collect its problems too. Fields read through the opt calls or behind has() may be left out.
std::shared_ptr<ObjectTier> readTier(const DataNode& node, platform::Resources& resources, ProceduralLooks& looks,
                                     const TemplateLookup& templates) {
  node.expectOnly({"name", "minMass", "maxMass", "spheric", "meshes", "terrainTextures", "freeAxis", "tiltMask",
                   "atmosphere", "emitLight", "lightColor", "lightRange", "hasRings", "ringColors", "ringMaterial", "lens",
                   "fireSprayParticle", "fireCycloneParticle", "fireMistParticle", "schemeColor", "schemeIcon",
                   "changeAspectAfterCollision"});
  auto tier = std::make_shared<ObjectTier>();
  tier->name = node["name"].asString();
  if (tier->name.empty()) node["name"].report("must not be empty");
  tier->minMass = node["minMass"].asFloatIn(0.0f, GravityManager::kMaxMass);
  tier->maxMass = node["maxMass"].asFloatIn(0.0f, GravityManager::kMaxMass);
  // Equal limits pass: a band from 10 to 10 holds just the mass 10, since both ends count as
  // inside.
  if (tier->maxMass < tier->minMass) node["maxMass"].report("must not be below minMass");
  tier->spheric = node.optBool("spheric", true);
  tier->freeAxis = node.optBool("freeAxis", false);
  if (node.has("tiltMask")) tier->tiltMask = node["tiltMask"].asVec3In(0.0f, 1.0f);
  tier->atmosphere = node.optBool("atmosphere", false);
  tier->emitLight = node.optBool("emitLight", false);
  if (node.has("lightColor")) tier->lightColor = node["lightColor"].asColor();
  tier->lightRange = node.optFloatIn("lightRange", 0.0f, kMostLightRange, 0.0f);
  tier->hasRings = node.optBool("hasRings", false);
  tier->changeAspectAfterCollision = node.optBool("changeAspectAfterCollision", true);
  tier->lens = node.optFloatIn("lens", 0.0f, kMostLens, 0.0f);

  const DataNode textures = node["terrainTextures"];
  // The count below accepts 0, so an empty array is caught here. Testing isArray first keeps this
  // message off a value of another type.
  if (textures.isArray() && textures.size() == 0) textures.report("needs at least one texture");
  for (size_t i = 0, count = textures.sizeIn(0, kMostLooks); i < count; ++i) {
    if (auto texture = readTexture(textures.at(i), resources)) tier->terrainTextures.push_back(texture);
  }
  // Meshes matter only to a band that is not spheric; a spheric one may carry the key, but its
  // entries are not read. Ring colours and the ring material depend on hasRings in the same way.
  if (!tier->spheric) {
    const DataNode meshes = node["meshes"];
    if (meshes.isArray() && meshes.size() == 0) meshes.report("a band that is not spheric needs at least one mesh");
    for (size_t i = 0, count = meshes.sizeIn(0, kMostLooks); i < count; ++i) {
      if (auto shape = readTemplate(meshes.at(i), templates)) tier->meshes.push_back(shape);
    }
  }
  if (tier->hasRings) {
    const DataNode colors = node["ringColors"];
    if (colors.isArray() && colors.size() == 0) colors.report("a ringed band needs at least one colour");
    for (size_t i = 0, count = colors.sizeIn(0, kMostLooks); i < count; ++i) {
      tier->ringColors.push_back(colors.at(i).asColor());
    }
    if (node.has("ringMaterial")) {
      const DataNode material = node["ringMaterial"];
      tier->ringMaterial = material.asString();
      // Loading is only a test here: the tier keeps the path, not the material.
      if (!tier->ringMaterial.empty() && !resources.loadMaterial(tier->ringMaterial)) {
        material.report("no material '" + tier->ringMaterial + "'");
      }
    }
  }
  if (node.has("fireSprayParticle")) tier->fireSprayParticle = readTemplate(node["fireSprayParticle"], templates);
  if (node.has("fireCycloneParticle")) tier->fireCycloneParticle = readTemplate(node["fireCycloneParticle"], templates);
  if (node.has("fireMistParticle")) tier->fireMistParticle = readTemplate(node["fireMistParticle"], templates);
  tier->schemeColor = node["schemeColor"].asColor();
  // Despite its key, schemeIcon holds a colour; the icon's texture is made from it.
  tier->schemeColorTexture = looks.tintedIcon(node["schemeIcon"].asColor());
  return tier;
}

// Over every rounded mass a body can have, `curve` must stay within [low, high]
// (keys with tangents can swing past their values between them).
void checkCurveOverMasses(const platform::AnimationCurve& curve, const DataNode& node, float low, float high) {
  // Sweeps the whole masses one by one, because checking the keys alone would miss an overshoot
  // between two of them.
  for (int mass = 0; mass <= static_cast<int>(GravityManager::kMaxMass); ++mass) {
    // The curve's horizontal axis is the mass divided by kCurveMassUnit, so keys in the file are
    // written in that unit, while the report names the plain mass.
    const float value = curve.evaluate(static_cast<float>(mass) / GravityManager::kCurveMassUnit);
    // Written as a negated "inside" test so that NaN is reported too: every comparison with NaN is
    // false, and testing for "below low or above high" would let it through.
    if (!(value >= low && value <= high)) {
      node.report("gives " + platform::defaultFloatText(value) + " at the mass " + std::to_string(mass) +
                  " (must be between " + platform::defaultFloatText(low) + " and " + platform::defaultFloatText(high) +
                  ")");
      // One report per curve is enough; a curve that is off over a wide stretch would otherwise
      // add a message for each mass.
      return;
    }
  }
}

// Every rounded mass from 0 to 80000 must fall in some band (bands in list
// order; a mass falls in the first band that holds it).
void checkCoverage(const std::vector<ObjectTierPtr>& tiers, const DataNode& list) {
  // Both ends of a band are inclusive and overlaps are accepted. Bands 0 to 10 and 11 to 80000
  // pass, as only whole masses are tried; 0 to 10 and 12 to 80000 are reported at the mass 11.
  for (int mass = 0; mass <= static_cast<int>(GravityManager::kMaxMass); ++mass) {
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
  for (size_t i = 0, count = list.sizeIn(1, kMostTiers); i < count; ++i) {
    out.tiers.push_back(readTier(list.at(i), resources, looks, templates));
  }
  // A band with a misread limit would look like a gap, so coverage is judged only while nothing at
  // all has been reported.
  if (document.ok() && errors.empty()) checkCoverage(out.tiers, list);
  // Counts the messages so that faults in the bands don't hide faults in the curves. With 2
  // messages from the bands, the sweeps still run if the count is 2 after both curves are read; a
  // third message, from either curve, skips both sweeps.
  const size_t before = errors.messages.size();
  out.massToScaleCurve = root["massToScaleCurve"].asCurve();
  out.massToGridForceRadiusCurve = root["massToGridForceRadiusCurve"].asCurve();
  if (errors.messages.size() != before) return;
  checkCurveOverMasses(out.massToScaleCurve, root["massToScaleCurve"], kLeastScale, kMostScale);
  checkCurveOverMasses(out.massToGridForceRadiusCurve, root["massToGridForceRadiusCurve"], 0.0f, kMostGridRadius);
}

void readBinarySystems(const std::string& directory, GameData& out, DataErrors& errors) {
  const auto document = platform::DataDocument::load(directory + "/binarySystems.json", errors);
  const DataNode list = document.root()["binarySystems"];
  for (size_t i = 0, count = list.sizeIn(0, kMostPresets); i < count; ++i) {
    const DataNode node = list.at(i);
    node.expectOnly({"PreConfName", "centralMass", "orbitalMass", "distance", "relativeVelocity"});
    // A fresh preset for each entry: the fallbacks passed below are its own initial values, never
    // those of the entry before.
    BinarySystemData preset;
    preset.PreConfName = node["PreConfName"].asString();
    preset.centralMass = node.optFloatIn("centralMass", 0.0f, GravityManager::kMaxMass, preset.centralMass);
    preset.orbitalMass = node.optFloatIn("orbitalMass", 0.0f, GravityManager::kMaxMass, preset.orbitalMass);
    preset.distance = node.optFloatIn("distance", 0.0f, kMostDistance, preset.distance);
    preset.relativeVelocity = node.optFloatIn("relativeVelocity", 0.0f, kMostSpeed, preset.relativeVelocity);
    out.binarySystems.push_back(preset);
  }
  // With the limit in the loop, 3 to 16 presets are accepted, kept in file order.
  if (list.isArray() && list.size() < 3) list.report("needs the three presets of the binary tools");
}

// A record's material path. A path that names no material asset is no fault
// (the body keeps its tier's look), but an asset that is there must load: a
// broken one would only show up when the body is made.
std::string readMaterialPath(const DataNode& node, std::string_view key, std::string fallback,
                             platform::Resources& resources) {
  std::string path = node.optString(key, std::move(fallback));
  // A fallback taken because the key is absent is returned unchecked; only a path written in the
  // file is tested.
  if (path.empty() || !node.has(key)) return path;
  // Collected apart and then reported through the node, so each problem is tied to the record's
  // field that names the material.
  platform::DataErrors problems;
  resources.checkMaterial(path, problems);
  for (const std::string& problem : problems.messages) node[key].report(problem);
  return path;
}

void readSolarSystem(const std::string& directory, platform::Resources& resources, GameData& out,
                     DataErrors& errors) {
  const auto document = platform::DataDocument::load(directory + "/solarSystem.json", errors);
  const DataNode bodies = document.root()["bodies"];
  // The names come from the tools' table, not from the file, so each catalogue row asks for its
  // record; entries under other names are not read.
  for (std::string_view field : solarSystemRecordNames()) {
    const DataNode node = bodies[field];
    node.expectOnly({"worldNameKey", "worldMass", "surfaceMaterialPath", "atmosphereThickness",
                     "atmosphereMaterialPath", "ringsScale", "ringsMaterialPath", "tiltedAxisDegress"});
    CustomWorldData record;
    record.worldNameKey = node["worldNameKey"].asString();
    // The has() test keeps this message for a key that is present but empty.
    if (node.has("worldNameKey") && record.worldNameKey.empty()) node["worldNameKey"].report("must not be empty");
    record.worldMass = node["worldMass"].asFloatIn(0.0f, GravityManager::kMaxMass);
    record.surfaceMaterialPath = readMaterialPath(node, "surfaceMaterialPath", record.surfaceMaterialPath, resources);
    record.atmosphereThickness =
        node.optFloatIn("atmosphereThickness", 0.0f, kMostShellThickness, record.atmosphereThickness);
    record.atmosphereMaterialPath =
        readMaterialPath(node, "atmosphereMaterialPath", record.atmosphereMaterialPath, resources);
    record.ringsScale = node.optFloatIn("ringsScale", 0.0f, kMostRingsScale, record.ringsScale);
    record.ringsMaterialPath = readMaterialPath(node, "ringsMaterialPath", record.ringsMaterialPath, resources);
    record.tiltedAxisDegress = node.optFloatIn("tiltedAxisDegress", -360.0f, 360.0f, record.tiltedAxisDegress);
    out.solarSystem.emplace(std::string(field), std::move(record));
  }
}

}  // namespace

// The list is built on the first call and shared afterwards. Its views point at the text of the
// table's rows, which must therefore stay in place.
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

// Expects a fresh `out`: bands and presets are appended and a record already in the map is kept,
// so a second load into the same object would double the lists and leave the old records.
DataErrors loadGameData(const std::string& directory, platform::Resources& resources, ProceduralLooks& looks,
                        const TemplateLookup& templates, GameData& out) {
  DataErrors errors;
  // The tiers go first because their coverage check needs an empty error list; a fault from
  // another file reported earlier would suppress it.
  readTiers(directory, resources, looks, templates, out, errors);
  readBinarySystems(directory, out, errors);
  readSolarSystem(directory, resources, out, errors);
  return errors;
}

}  // namespace accretion
