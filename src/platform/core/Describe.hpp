// Helpers for components describing themselves in dumps: floats written with
// the shortest text that reads back as the same float (0.1, not
// 0.10000000149011612), vectors as arrays, references as object paths.
#pragma once

#include "platform/math/FloatText.hpp"
#include "platform/math/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/SceneObject.hpp"

#include <nlohmann/json.hpp>

namespace platform {

inline nlohmann::json jsonValue(float value) { return shortestDouble(value); }
inline nlohmann::json jsonValue(Vec2 v) { return {shortestDouble(v.x), shortestDouble(v.y)}; }
inline nlohmann::json jsonValue(Vec3 v) { return {shortestDouble(v.x), shortestDouble(v.y), shortestDouble(v.z)}; }
inline nlohmann::json jsonValue(Vec4 v) {
  return {shortestDouble(v.x), shortestDouble(v.y), shortestDouble(v.z), shortestDouble(v.w)};
}

// The referenced object's path ("Parent/Child"), or null when empty.
nlohmann::json jsonPath(const SceneObject* object);
template <class T>
nlohmann::json jsonRef(const Ref<T>& ref) {
  const T* target = ref.get();
  if (!target) return nullptr;
  if constexpr (std::is_base_of_v<SceneObject, T>) {
    return jsonPath(target);
  } else {
    return jsonPath(&target->gameObject());
  }
}

}  // namespace platform
