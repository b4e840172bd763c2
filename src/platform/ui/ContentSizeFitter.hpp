// Sizes its own object's rectangle to the size the object asks for.
//
// That size is its layout group's totals, its text's size, or its
// LayoutElement's values, per axis, keeping the anchors: the way a strip's
// content grows with its children.
// Runs in the canvas's layout pass, before the object's own group places the
// children.
#pragma once

#include "platform/core/Component.hpp"

namespace platform {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public Component {
  ACCRETION_COMPONENT(ContentSizeFitter)

 public:
  FitMode horizontalFit() const { return m_fit[0]; }
  void setHorizontalFit(FitMode fit);
  FitMode verticalFit() const { return m_fit[1]; }
  void setVerticalFit(FitMode fit);
  FitMode fit(int axis) const { return m_fit[axis & 1]; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  FitMode m_fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace platform
