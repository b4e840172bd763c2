// The tool palette: a main strip of tools and three sub-menus (stars,
// preset systems, the solar system's bodies), each a ScrollButtons group, and
// a back button that leaves a sub-menu.
//
// When it starts it builds the four groups from the tools' table, each
// strip's buttons in the table's order (the main strip with the rocky planet
// chosen, which selects that tool and reports it), and binds the back
// button's click to OnBackButtonClick (no scene editor does that binding).
// Choosing a tool switches the input to edit mode, selects the tool in the
// registry and reports "DoSelectPencil" with the tool's name. Opening a
// sub-menu shows it in place of the main strip and shows the back button;
// it reports "OpenScroll" and then the opener's own name, and leaves the
// tool as it was. Back clears the tool and, from a sub-menu, restores the
// main strip.
#pragma once

#include "platform/ui/Button.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/UiEvent.hpp"
#include "simulation/Pencils.hpp"
#include "simulation/PencilsTable.hpp"
#include "ui/ScrollButtons.hpp"
#include "ui/SelectableButton.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace accretion {

class PencilsPanel final : public platform::Component {
  ACCRETION_COMPONENT(PencilsPanel)

 public:
  platform::Ref<ScrollButtons> mainScroll;
  platform::Ref<ScrollButtons> starsScroll;
  platform::Ref<ScrollButtons> preconfsScroll;
  platform::Ref<ScrollButtons> solarSystemScroll;
  int currentMenuLevel = 0;
  platform::Ref<platform::Button> backButton;
  // One button per row of the tools' table, by the row's button name
  // ("rockyPlanetButton", "starOptionsButton").
  std::map<std::string, platform::Ref<SelectableButton>, std::less<>> buttons;

  // The button of that name, or an empty reference.
  platform::Ref<SelectableButton> button(std::string_view name) const;

  // Selects `pencil` in edit mode and reports it.
  void DoSelectPencil(Pencils pencil);
  // The palette's named click handlers, one per tool button (the buttons are
  // bound from the tools' table, which selects the same tools).
  void OnAsteroidButtonClick() { DoSelectPencil(Pencils::Asteroid); }
  void OnDwarfPlanetButtonClick() { DoSelectPencil(Pencils::Dwarf); }
  void OnRockyPlanetButtonClick() { DoSelectPencil(Pencils::Rocky); }
  void OnGasPlanetButtonClick() { DoSelectPencil(Pencils::Gas); }
  void OnBlackHoleButtonClick() { DoSelectPencil(Pencils::Black); }
  void OnBrownStarButtonClick() { DoSelectPencil(Pencils::Brown); }
  void OnRedStarButtonClick() { DoSelectPencil(Pencils::Red); }
  void OnYellowStarButtonClick() { DoSelectPencil(Pencils::Yellow); }
  void OnBlueStarButtonClick() { DoSelectPencil(Pencils::Blue); }
  void OnProtoSystemButtonClick() { DoSelectPencil(Pencils::RandomSystem); }
  void OnAsteroidFieldButtonClick() { DoSelectPencil(Pencils::AsteroidField); }
  void OnBinaryStarSystem1ButtonClick() { DoSelectPencil(Pencils::BinarySystem1); }
  void OnBinaryStarSystem2ButtonClick() { DoSelectPencil(Pencils::BinarySystem2); }
  void OnBinaryStarSystem3ButtonClick() { DoSelectPencil(Pencils::BinarySystem3); }
  void OnMercuryButtonClick() { DoSelectPencil(Pencils::Mercury); }
  void OnVenusButtonClick() { DoSelectPencil(Pencils::Venus); }
  void OnEarthButtonClick() { DoSelectPencil(Pencils::Earth); }
  void OnMarsButtonClick() { DoSelectPencil(Pencils::Mars); }
  void OnCeresButtonClick() { DoSelectPencil(Pencils::Ceres); }
  void OnJupiterButtonClick() { DoSelectPencil(Pencils::Jupiter); }
  void OnSaturnButtonClick() { DoSelectPencil(Pencils::Saturn); }
  void OnUranusButtonClick() { DoSelectPencil(Pencils::Uranus); }
  void OnNeptuneButtonClick() { DoSelectPencil(Pencils::Neptune); }
  void OnPlutoButtonClick() { DoSelectPencil(Pencils::Pluto); }
  void OnMoonButtonClick() { DoSelectPencil(Pencils::Moon); }
  void OnIoButtonClick() { DoSelectPencil(Pencils::Io); }
  void OnEuropaButtonClick() { DoSelectPencil(Pencils::Europa); }
  void OnGanymedeButtonClick() { DoSelectPencil(Pencils::Ganymede); }
  void OnCallistoButtonClick() { DoSelectPencil(Pencils::Callisto); }
  void OnEnceladusButtonClick() { DoSelectPencil(Pencils::Enceladus); }
  void OnTethysButtonClick() { DoSelectPencil(Pencils::Tethys); }
  void OnDioneButtonClick() { DoSelectPencil(Pencils::Dione); }
  void OnRheaButtonClick() { DoSelectPencil(Pencils::Rhea); }
  void OnTitanButtonClick() { DoSelectPencil(Pencils::Titan); }
  void OnIapetusButtonClick() { DoSelectPencil(Pencils::Iapetus); }
  // Enters menu level `nextLevel`: shows the back button and reports it.
  void OpenScroll(int nextLevel);
  void OnOpenStarsScrollClick();
  void OnOpenPreconfScrollClick();
  void OnOpenSolarSystemScrollClick();
  void OnBackButtonClick();

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  // A click action that runs `handler` on this panel while it exists.
  ClickAction action(std::function<void(PencilsPanel&)> handler);
  // What a click on the row's button does: select its tool or open its sub-menu.
  ClickAction actionOf(const PencilRow& row);
  // Shows `subMenu` in place of the main strip and reports `eventName`.
  void openSubMenu(const platform::Ref<ScrollButtons>& subMenu, const char* eventName);

  platform::ListenerId m_backListener = 0;
};

}  // namespace accretion
