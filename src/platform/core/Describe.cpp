// Object paths for dumps.
#include "platform/core/Describe.hpp"

namespace platform {

nlohmann::json jsonPath(const SceneObject* object) {
  if (!object) return nullptr;
  return object->path();
}

}  // namespace platform
