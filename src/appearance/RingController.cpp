// Ring tinting.
#include "appearance/RingController.hpp"

#include "platform/core/Describe.hpp"

namespace accretion {

// Tints both quads of a ring set and keeps a record of the tint, even when neither quad is there
// to take it. The report gives the name and colour found on the first quad only.
void RingController::EditColor(platform::Color color) {
  tinted = true;
  tint = color;
  for (auto* quad : {ringQuad1.get(), ringQuad2.get()}) {
    if (!quad) continue;
    if (platform::Material* material = quad->material()) material->setColor(platform::Material::kColor, color);
  }
}

void RingController::describe(nlohmann::json& out) const {
  const platform::Renderer* quad = ringQuad1.get();
  // A missing quad or material leaves this null, and both fields are then written as null.
  const platform::Material* material = quad ? quad->sharedMaterial().get() : nullptr;
  out["material"] = material ? nlohmann::json(material->name()) : nlohmann::json(nullptr);
  out["color"] = material ? platform::jsonValue(material->color(platform::Material::kColor)) : nlohmann::json(nullptr);
}

}  // namespace accretion
