// Creation of the named bodies and their extra dress.
#include "simulation/CustomWorldFactory.hpp"

#include "appearance/AtmosphereController.hpp"
#include "appearance/RingController.hpp"
#include "appearance/WorldSkin.hpp"
#include "platform/Application.hpp"
#include "platform/data/Resources.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "simulation/GravityManager.hpp"

namespace accretion {

// Builds named bodies from authored records: the registry makes the body, then this class dresses
// it with the record's surface and, if asked, a cloud shell or rings. CreateNamed finds the record
// through the tool's table row, CreateSatellite is handed one, and both end in createNamed.
// Wherever a material is assigned, its path is also stored on the skin, shell or ring component,
// so the two must change together. An unknown key gives nullptr here.
const CustomWorldData* CustomWorldFactory::record(std::string_view key) const {
  const auto found = records.find(key);
  return found == records.end() ? nullptr : &found->second;
}

platform::SceneObject* CustomWorldFactory::CreateNamed(Pencils tool, Vec3 position, Vec3 velocity,
                                                       Transform* relativeTo) {
  const PencilRow* row = pencilRow(tool);
  if (!row || row->creator != PencilCreator::Catalogue) return nullptr;
  const CustomWorldData* named = record(row->record);
  // A tool of another kind is turned down silently above, but a catalogue row without its record
  // is a mistake in the data and is logged.
  if (!named) {
    app().log().error("CustomWorldFactory: no record " + std::string(row->record) + " for " + std::string(row->name));
    return nullptr;
  }
  return createNamed(*named, row->extras, position, velocity, relativeTo);
}

platform::SceneObject* CustomWorldFactory::createNamed(const CustomWorldData& record, CatalogueExtras extras,
                                                       Vec3 position, Vec3 velocity, Transform* relativeTo) {
  GravityManager* registry = GravityManager::Instance();
  if (!registry) return nullptr;
  SceneObject* body = registry->CreateObject(position, velocity, record.worldMass, relativeTo, record.worldNameKey,
                                             record.tiltedAxisDegress);
  // Without a body there is nothing to dress, and the caller gets nullptr.
  if (!body) return nullptr;
  if (extras == CatalogueExtras::Atmosphere) AddAtmosphere(position, *body, record);
  if (WorldSkin* skin = body->getComponent<WorldSkin>()) {
    AssignMaterial(skin->thisRenderer.get(), record.surfaceMaterialPath);
    skin->look.surfaceMaterial = record.surfaceMaterialPath;
  }
  if (extras == CatalogueExtras::Rings) {
    // Rings are not created here, unlike the cloud shell: a body without a ring controller among
    // its children stays ringless.
    if (RingController* rings = body->getComponentInChildren<RingController>(true)) EditRings(*rings, record);
  }
  return body;
}

platform::SceneObject* CustomWorldFactory::CreateSatellite(const CustomWorldData& record, Vec3 position,
                                                           Vec3 velocity, Transform* relativeTo) {
  // A satellite gets its surface only, even if its record names cloud or ring materials.
  return createNamed(record, CatalogueExtras::None, position, velocity, relativeTo);
}

void CustomWorldFactory::AddAtmosphere(Vec3 position, SceneObject& body, const CustomWorldData& record) {
  if (!cloudsTemplate) return;
  SceneObject& shell = scene().instantiate(cloudsTemplate, position, platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
  shell.transform().setParent(&body.transform(), true);
  // Set after parenting, so it counts relative to the body: a thickness of 0.1 makes the shell 1.1
  // times the body's size, however large that is.
  shell.transform().setLocalScale(Vec3{1.0f + record.atmosphereThickness});
  AssignMaterial(shell.getComponent<platform::Renderer>(), record.atmosphereMaterialPath);
  if (auto* marker = shell.getComponent<AtmosphereController>()) marker->materialPath = record.atmosphereMaterialPath;
}

void CustomWorldFactory::EditRings(RingController& rings, const CustomWorldData& record) {
  rings.transform().setLocalScale(Vec3{record.ringsScale});
  AssignMaterial(rings.ringQuad1.get(), record.ringsMaterialPath);
  AssignMaterial(rings.ringQuad2.get(), record.ringsMaterialPath);
  rings.materialPath = record.ringsMaterialPath;
}

void CustomWorldFactory::AssignMaterial(platform::Renderer* renderer, std::string_view path) {
  // Accepting null lets callers pass the result of a component lookup straight in.
  if (renderer) renderer->setSharedMaterial(LoadMaterial(path));
}

platform::MaterialPtr CustomWorldFactory::LoadMaterial(std::string_view path) {
  return app().resources().loadMaterial(path);
}

}  // namespace accretion
