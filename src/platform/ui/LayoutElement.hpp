// Overrides the sizes an element asks of its layout group.
//
// Minimum, preferred and flexible size per axis; a negative component keeps
// what the element would ask anyway (its layout group's totals, its text's
// size, or 0). ignoreLayout takes the element out of its parent's layout.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"

namespace platform {

class LayoutElement final : public Component {
  ACCRETION_COMPONENT(LayoutElement)

 public:
  Vec2 minSize() const { return m_minSize; }
  void setMinSize(Vec2 size);
  Vec2 preferredSize() const { return m_preferredSize; }
  void setPreferredSize(Vec2 size);
  Vec2 flexibleSize() const { return m_flexibleSize; }
  void setFlexibleSize(Vec2 size);
  bool ignoreLayout() const { return m_ignoreLayout; }
  void setIgnoreLayout(bool ignore);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  Vec2 m_minSize{-1.0f};
  Vec2 m_preferredSize{-1.0f};
  Vec2 m_flexibleSize{-1.0f};
  bool m_ignoreLayout = false;
};

}  // namespace platform
