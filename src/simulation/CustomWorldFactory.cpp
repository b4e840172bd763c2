// Creation of the named bodies and their extra dress.
#include "simulation/CustomWorldFactory.hpp"

#include "appearance/AtmosphereController.hpp"
#include "appearance/RingController.hpp"
#include "appearance/WorldSkin.hpp"
#include "platform/Application.hpp"
#include "platform/data/Resources.hpp"
#include "platform/core/Scene.hpp"
#include "simulation/GravityManager.hpp"

namespace accretion {

platform::SceneObject* CustomWorldFactory::createNamed(const CustomWorldData& record, Extras extras, Vec3 position,
                                                       Vec3 velocity, Transform* relativeTo) {
  GravityManager* registry = GravityManager::Instance();
  if (!registry) return nullptr;
  SceneObject* body = registry->CreateObject(position, velocity, record.worldMass, relativeTo, record.worldNameKey,
                                             record.tiltedAxisDegress);
  if (!body) return nullptr;
  if (extras == Extras::Atmosphere) AddAtmosphere(position, *body, record);
  if (WorldSkin* skin = body->getComponent<WorldSkin>()) AssignMaterial(skin->thisRenderer.get(), record.surfaceMaterialPath);
  if (extras == Extras::Rings) {
    if (RingController* rings = body->getComponentInChildren<RingController>(true)) EditRings(*rings, record);
  }
  return body;
}

#define ACCRETION_CREATOR(Name, record, extras)                                                     \
  platform::SceneObject* CustomWorldFactory::Create##Name(Vec3 position, Vec3 velocity, Transform* relativeTo) { \
    return createNamed(record, extras, position, velocity, relativeTo);                            \
  }

ACCRETION_CREATOR(Mercury, mercuryData, Extras::None)
ACCRETION_CREATOR(Venus, venusData, Extras::None)
ACCRETION_CREATOR(Earth, earthData, Extras::Atmosphere)
ACCRETION_CREATOR(Mars, marsData, Extras::None)
ACCRETION_CREATOR(Ceres, ceresData, Extras::None)
ACCRETION_CREATOR(Jupiter, jupiterData, Extras::Rings)
ACCRETION_CREATOR(Saturn, saturnData, Extras::Rings)
ACCRETION_CREATOR(Uranus, uranusData, Extras::Rings)
ACCRETION_CREATOR(Neptune, neptuneData, Extras::Rings)
ACCRETION_CREATOR(Pluto, plutoData, Extras::None)
#undef ACCRETION_CREATOR

#define ACCRETION_SATELLITE(Name, record)                                                           \
  platform::SceneObject* CustomWorldFactory::Create##Name(Vec3 position, Vec3 velocity, Transform* relativeTo) { \
    return CreateSatellite(record, position, velocity, relativeTo);                                \
  }

ACCRETION_SATELLITE(Moon, moonData)
ACCRETION_SATELLITE(Io, ioData)
ACCRETION_SATELLITE(Europa, europaData)
ACCRETION_SATELLITE(Ganymede, ganymedeData)
ACCRETION_SATELLITE(Callisto, callistoData)
ACCRETION_SATELLITE(Enceladus, enceladusData)
ACCRETION_SATELLITE(Tethys, tethysData)
ACCRETION_SATELLITE(Dione, dioneData)
ACCRETION_SATELLITE(Rhea, rheaData)
ACCRETION_SATELLITE(Titan, titanData)
ACCRETION_SATELLITE(Iapetus, iapetusData)
#undef ACCRETION_SATELLITE

platform::SceneObject* CustomWorldFactory::CreateSatellite(const CustomWorldData& record, Vec3 position,
                                                           Vec3 velocity, Transform* relativeTo) {
  return createNamed(record, Extras::None, position, velocity, relativeTo);
}

void CustomWorldFactory::AddAtmosphere(Vec3 position, SceneObject& body, const CustomWorldData& record) {
  if (!cloudsTemplate) return;
  SceneObject& shell = scene().instantiate(cloudsTemplate, position, platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
  shell.transform().setParent(&body.transform(), true);
  shell.transform().setLocalScale(Vec3{1.0f + record.atmosphereThickness});
  AssignMaterial(shell.getComponent<platform::Renderer>(), record.atmosphereMaterialPath);
}

void CustomWorldFactory::EditRings(RingController& rings, const CustomWorldData& record) {
  rings.transform().setLocalScale(Vec3{record.ringsScale});
  AssignMaterial(rings.ringQuad1.get(), record.ringsMaterialPath);
  AssignMaterial(rings.ringQuad2.get(), record.ringsMaterialPath);
}

void CustomWorldFactory::AssignMaterial(platform::Renderer* renderer, std::string_view path) {
  if (renderer) renderer->setSharedMaterial(LoadMaterial(path));
}

platform::MaterialPtr CustomWorldFactory::LoadMaterial(std::string_view path) {
  return app().resources().loadMaterial(path);
}

}  // namespace accretion
