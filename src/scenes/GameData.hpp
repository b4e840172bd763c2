// The sandbox's authored data, read from assets/data/*.json and checked
// before anything runs: the tier list, the two mass curves, the binary-star
// presets and the records of the named bodies.
#pragma once

#include "appearance/ObjectTier.hpp"
#include "platform/math/Curve.hpp"
#include "platform/data/SceneData.hpp"
#include "platform/core/Template.hpp"
#include "simulation/BinarySystemData.hpp"
#include "simulation/CustomWorldData.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Resources;
}

namespace accretion {

class ProceduralLooks;

struct GameData {
  std::vector<ObjectTierPtr> tiers;
  platform::AnimationCurve massToScaleCurve;
  platform::AnimationCurve massToGridForceRadiusCurve;
  std::vector<BinarySystemData> binarySystems;
  std::map<std::string, CustomWorldData, std::less<>> solarSystem;  // by record field name ("earthData")
};

// Finds the object templates that the tier list names ("rock:11", "fireJet").
using TemplateLookup = std::function<std::optional<platform::ObjectTemplate>(std::string_view name)>;

// The keys of the named bodies' records, one per catalogue row of the tools' table, in its order.
const std::vector<std::string_view>& solarSystemRecordNames();

// Reads every data file of `directory`; problems go to the result, as
// "file: field.path: problem".
// Textures come through `resources`; the tiers' tinted map icons from `looks`.
platform::DataErrors loadGameData(const std::string& directory, platform::Resources& resources,
                                  ProceduralLooks& looks, const TemplateLookup& templates, GameData& out);

}  // namespace accretion
