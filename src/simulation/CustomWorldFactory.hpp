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
  CustomWorldData mercuryData, venusData, earthData, marsData, ceresData, jupiterData, saturnData, uranusData,
      neptuneData, plutoData, moonData, ioData, europaData, ganymedeData, callistoData, enceladusData, tethysData,
      dioneData, rheaData, titanData, iapetusData;

  SceneObject* CreateMercury(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateVenus(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateEarth(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateMars(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateCeres(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateJupiter(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateSaturn(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateUranus(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateNeptune(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreatePluto(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateMoon(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateIo(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateEuropa(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateGanymede(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateCallisto(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateEnceladus(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateTethys(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateDione(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateRhea(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateTitan(Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateIapetus(Vec3 position, Vec3 velocity, Transform* relativeTo);
  // Any record, with the surface step only.
  SceneObject* CreateSatellite(const CustomWorldData& record, Vec3 position, Vec3 velocity, Transform* relativeTo);

  void AddAtmosphere(Vec3 position, SceneObject& body, const CustomWorldData& record);
  void EditRings(RingController& rings, const CustomWorldData& record);
  void AssignMaterial(platform::Renderer* renderer, std::string_view path);
  platform::MaterialPtr LoadMaterial(std::string_view path);

 private:
  enum class Extras { None, Atmosphere, Rings };
  SceneObject* createNamed(const CustomWorldData& record, Extras extras, Vec3 position, Vec3 velocity,
                           Transform* relativeTo);
};

}  // namespace accretion
