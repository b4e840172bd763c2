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
  // extra dress. Empty for a tool that is no catalogue tool, a missing record or
  // a creation refused at the limit.
  SceneObject* CreateNamed(Pencils tool, Vec3 position, Vec3 velocity, Transform* relativeTo);

  // The catalogue's creators by name, each the named body of its tool.
  SceneObject* CreateMercury(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Mercury, p, v, r); }
  SceneObject* CreateVenus(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Venus, p, v, r); }
  SceneObject* CreateEarth(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Earth, p, v, r); }
  SceneObject* CreateMars(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Mars, p, v, r); }
  SceneObject* CreateCeres(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Ceres, p, v, r); }
  SceneObject* CreateJupiter(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Jupiter, p, v, r); }
  SceneObject* CreateSaturn(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Saturn, p, v, r); }
  SceneObject* CreateUranus(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Uranus, p, v, r); }
  SceneObject* CreateNeptune(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Neptune, p, v, r); }
  SceneObject* CreatePluto(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Pluto, p, v, r); }
  SceneObject* CreateMoon(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Moon, p, v, r); }
  SceneObject* CreateIo(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Io, p, v, r); }
  SceneObject* CreateEuropa(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Europa, p, v, r); }
  SceneObject* CreateGanymede(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Ganymede, p, v, r); }
  SceneObject* CreateCallisto(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Callisto, p, v, r); }
  SceneObject* CreateEnceladus(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Enceladus, p, v, r); }
  SceneObject* CreateTethys(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Tethys, p, v, r); }
  SceneObject* CreateDione(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Dione, p, v, r); }
  SceneObject* CreateRhea(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Rhea, p, v, r); }
  SceneObject* CreateTitan(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Titan, p, v, r); }
  SceneObject* CreateIapetus(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Iapetus, p, v, r); }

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
