// A body's push on the warp grid: each frame while enabled, a radial (or
// directional) force around the body's position. The enabled flag is the
// push's on/off state: the mass rule, the grid switch's events and the check
// for a missing grid all write it.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"
#include "platform/render/WarpGrid.hpp"

namespace accretion {

class GridWarpForce final : public platform::Component {
  ACCRETION_COMPONENT(GridWarpForce)

 public:
  platform::Ref<platform::WarpGrid> m_WarpGrid;
  float m_ForceScale = 50.0f;
  bool m_Directional = false;
  platform::Vec3 m_ForceDirection{0.0f};
  float m_Radius = 10.0f;
  platform::Color m_Color{1.0f};
  bool m_HasColor = false;

  void HandleOnGridEnabled();
  void HandleOnGridDisabled();
  void describe(nlohmann::json& out) const override;

 protected:
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;
};

}  // namespace accretion
