// Group alpha and interaction up the parent chain.
#include "platform/ui/CanvasGroup.hpp"

#include "platform/core/Describe.hpp"
#include "platform/core/SceneObject.hpp"

#include <algorithm>

namespace platform {

// Walks from an object's transform to the root and asks the CanvasGroups it passes what they
// allow, afresh on each call. Alpha is gathered as a product over the whole chain, while the
// interaction check stops at the first group that refuses. Neither walk stores a result, so a
// changed field counts from the next call.
float CanvasGroup::alphaAt(const SceneObject& object) {
  float alpha = 1.0f;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      // Clamping happens per group, so alphas 1.5 and 0.5 give 0.5, not 0.75.
      if (group && group->isActiveAndEnabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    }
  }
  return alpha;
}

bool CanvasGroup::allowsInteraction(const SceneObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      if (group && group->isActiveAndEnabled() && !group->interactable) return false;
    }
  }
  return true;
}

void CanvasGroup::describe(nlohmann::json& out) const {
  out["alpha"] = jsonValue(alpha);
  out["interactable"] = interactable;
  out["blocksRaycasts"] = blocksRaycasts;
}

}  // namespace platform
