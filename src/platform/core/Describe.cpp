// Shortest float text for dumps, and object paths.
#include "platform/core/Describe.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform {

double shortestDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
  const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
  *result.ptr = '\0';
  return std::strtod(text, nullptr);
}

nlohmann::json jsonPath(const SceneObject* object) {
  if (!object) return nullptr;
  return object->path();
}

}  // namespace platform
