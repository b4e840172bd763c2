// Point lights.
#include "platform/render/Light.hpp"

#include "platform/core/Runtime.hpp"
#include "platform/render/RenderWorld.hpp"
#include "platform/core/Describe.hpp"

namespace platform {

// Keeps a light in the render world's list from attachment until destruction, so the list never
// holds a destroyed light, and writes out its settings.
Light::~Light() { app().renderWorld().lights.remove(*this); }

void Light::onAttach() { app().renderWorld().lights.add(*this); }

void Light::describe(nlohmann::json& out) const {
  out["color"] = jsonValue(color);
  out["intensity"] = jsonValue(intensity);
  out["range"] = jsonValue(range);
  out["castShadows"] = castShadows;
  out["forcePerPixel"] = forcePerPixel;
}

}  // namespace platform
