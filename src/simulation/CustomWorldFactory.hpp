// The catalogue of the twenty-one named bodies: creates each through the
// registry with its record's name, mass and tilt, then gives it its own
// surface material, Earth its cloud shell and the giant planets their rings.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/render/Material.hpp"
#include "platform/math/Math.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/core/Template.hpp"
#include "simulation/CustomWorldData.hpp"
#include "simulation/PencilsTable.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace accretion {

class RingController;

class CustomWorldFactory final : public platform::Component {
  ACCRETION_COMPONENT(CustomWorldFactory)

 public:
  using Vec3 = platform::Vec3;
  using Transform = platform::Transform;
  using SceneObject = platform::SceneObject;

  platform::ObjectTemplate cloudsTemplate;
  // The named bodies' records by key ("earthData"), as the catalogue rows of
  // the tools' table name them.
  std::map<std::string, CustomWorldData, std::less<>> records;

  // The record of that key, or nullptr.
  const CustomWorldData* record(std::string_view key) const;
  // The named body of a catalogue tool: its record's body with the tool's
  // extra dress (the registry's CreateMercury to CreateIapetus come here). Empty for a tool that is no catalogue tool, a missing
  // record or a creation refused at the limit.
  SceneObject* CreateNamed(Pencils tool, Vec3 position, Vec3 velocity, Transform* relativeTo);

  // Any record, with the surface step only.
  SceneObject* CreateSatellite(const CustomWorldData& record, Vec3 position, Vec3 velocity, Transform* relativeTo);

  void AddAtmosphere(Vec3 position, SceneObject& body, const CustomWorldData& record);
  void EditRings(RingController& rings, const CustomWorldData& record);
  void AssignMaterial(platform::Renderer* renderer, std::string_view path);
  platform::MaterialPtr LoadMaterial(std::string_view path);

 private:
  SceneObject* createNamed(const CustomWorldData& record, CatalogueExtras extras, Vec3 position, Vec3 velocity,
                           Transform* relativeTo);
};

}  // namespace accretion
