// Alpha, interaction and hit settings for a whole subtree of the interface.
//
// The alpha multiplies every graphic's alpha below (a subtree at alpha 0 is
// neither drawn nor hit); the flags say whether its controls are interactable
// and whether it takes pointer hits.
// Only enabled groups on active objects count; nested groups multiply.
#pragma once

#include "platform/core/Component.hpp"

namespace platform {

class SceneObject;

class CanvasGroup final : public Component {
  ACCRETION_COMPONENT(CanvasGroup)

 public:
  float alpha = 1.0f;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;

  // Product of the alphas of the groups on `object` and its ancestors (1 without any).
  static float alphaAt(const SceneObject& object);
  // No group on `object` or its ancestors forbids interaction.
  static bool allowsInteraction(const SceneObject& object);

  void describe(nlohmann::json& out) const override;
};

}  // namespace platform
