// Grid pushes and the grid switch's events.
#include "appearance/GridWarpForce.hpp"

#include "foundation/EventManager.hpp"
#include "platform/core/Describe.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "simulation/SceneSettings.hpp"

namespace accretion {

// Pushes the warp grid from the object's position on each update, and switches itself on and off.
// The event handlers and onStart write the enabled flag, and onUpdate clears it when there is no
// grid. The subscriptions made here last until onDestroy, not just while enabled, which is what
// lets an event wake a disabled component.
void GridWarpForce::onCreate() {
  EventManager::OnGridEnabled.add(*this, &GridWarpForce::HandleOnGridEnabled);
  EventManager::OnGridDisabled.add(*this, &GridWarpForce::HandleOnGridDisabled);
}

void GridWarpForce::onDestroy() {
  EventManager::OnGridEnabled.remove(*this, &GridWarpForce::HandleOnGridEnabled);
  EventManager::OnGridDisabled.remove(*this, &GridWarpForce::HandleOnGridDisabled);
}

void GridWarpForce::onStart() {
  SceneSettings* settings = SceneSettings::Instance();
  // Missing settings count as a grid that is switched off.
  setEnabled(settings && settings->enableGrid);
}

void GridWarpForce::HandleOnGridEnabled() {
  // Looked up again at each switch-on, since the old reference may be stale or empty. If no grid
  // is found, the next onUpdate disables the component again.
  m_WarpGrid = platform::WarpGrid::findInstance(scene());
  setEnabled(true);
}

void GridWarpForce::HandleOnGridDisabled() { setEnabled(false); }

void GridWarpForce::onUpdate() {
  platform::WarpGrid* grid = m_WarpGrid.get();
  if (!grid) {
    setEnabled(false);
    return;
  }
  const platform::Vec3 position = transform().position();
  if (m_Directional) {
    grid->addDirectionalForce(position, m_ForceDirection * m_ForceScale, m_Radius, m_Color, m_HasColor);
  } else {
    grid->addRadialForce(position, m_ForceScale, m_Radius, m_Color, m_HasColor);
  }
}

void GridWarpForce::describe(nlohmann::json& out) const {
  out["m_WarpGrid"] = platform::jsonRef(m_WarpGrid);
  out["m_ForceScale"] = platform::jsonValue(m_ForceScale);
  out["m_Radius"] = platform::jsonValue(m_Radius);
  out["m_Directional"] = m_Directional;
  out["m_HasColor"] = m_HasColor;
}

}  // namespace accretion
