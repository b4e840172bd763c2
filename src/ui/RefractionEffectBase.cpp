// Disabling a refraction effect that cannot run.
#include "ui/RefractionEffectBase.hpp"

#include "platform/Application.hpp"

#include <nlohmann/json.hpp>

namespace accretion {

void RefractionEffectBase::onStart() {
  if (!app().supportsImageEffects() || !material) setEnabled(false);
}

void RefractionEffectBase::describe(nlohmann::json& out) const {
  out["material"] = material ? nlohmann::json(material->name()) : nlohmann::json(nullptr);
}

}  // namespace accretion
