// One undoable action: what was done and the bodies it made (an element may be
// empty when a creation inside a preset was refused).
#pragma once

#include "platform/core/Object.hpp"
#include "platform/core/SceneObject.hpp"

#include <cstdint>
#include <vector>

namespace accretion {

struct UserAction {
  enum class ActionType : int32_t { Create = 0 };

  UserAction(ActionType action, std::vector<platform::Ref<platform::SceneObject>> objects)
      : thisAction(action), objectArray(std::move(objects)) {}

  const ActionType thisAction;
  const std::vector<platform::Ref<platform::SceneObject>> objectArray;
};

}  // namespace accretion
