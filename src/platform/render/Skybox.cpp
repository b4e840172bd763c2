// The sky of a camera.
#include "platform/render/Skybox.hpp"

#include "platform/core/Describe.hpp"
#include "platform/core/Runtime.hpp"
#include "platform/render/RenderWorld.hpp"

namespace platform {

// The list keeps bare pointers, so the sky must take itself out before its memory goes; if it was
// never added, the removal does nothing.
Skybox::~Skybox() { app().renderWorld().skyboxes.remove(*this); }

void Skybox::onAttach() { app().renderWorld().skyboxes.add(*this); }

void Skybox::describe(nlohmann::json& out) const {
  // The key is written even without a panorama, as null, which stands for the drawn star field.
  out["panorama"] = panorama ? nlohmann::json(panorama->name) : nlohmann::json(nullptr);
  out["brightness"] = jsonValue(brightness);
}

}  // namespace platform
