// The tool palette: a main strip of tools and three sub-menus (stars,
// preset systems, the solar system's bodies), each a ScrollButtons group, and
// a back button that leaves a sub-menu.
//
// When it starts it builds the four groups (the main strip with the rocky
// planet chosen, which selects that tool and reports it) and binds the back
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
#include "ui/ScrollButtons.hpp"
#include "ui/SelectableButton.hpp"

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
  platform::Ref<SelectableButton> preconfsOptionsButton;
  platform::Ref<SelectableButton> asteroidButton;
  platform::Ref<SelectableButton> dwarfPlanetButton;
  platform::Ref<SelectableButton> rockyPlanetButton;
  platform::Ref<SelectableButton> gasPlanetButton;
  platform::Ref<SelectableButton> starOptionsButton;
  platform::Ref<SelectableButton> blackHoleButton;
  platform::Ref<SelectableButton> solarSystemOptionsButton;
  platform::Ref<SelectableButton> protoSystemButton;
  platform::Ref<SelectableButton> asteroidFieldButton;
  platform::Ref<SelectableButton> binaryStar1Button;
  platform::Ref<SelectableButton> binaryStar2Button;
  platform::Ref<SelectableButton> binaryStar3Button;
  platform::Ref<SelectableButton> brownStarButton;
  platform::Ref<SelectableButton> redStarButton;
  platform::Ref<SelectableButton> yellowStarButton;
  platform::Ref<SelectableButton> blueStarButton;
  platform::Ref<SelectableButton> mercuryButton;
  platform::Ref<SelectableButton> venusButton;
  platform::Ref<SelectableButton> earthButton;
  platform::Ref<SelectableButton> marsButton;
  platform::Ref<SelectableButton> ceresButton;
  platform::Ref<SelectableButton> jupiterButton;
  platform::Ref<SelectableButton> saturnButton;
  platform::Ref<SelectableButton> uranusButton;
  platform::Ref<SelectableButton> neptuneButton;
  platform::Ref<SelectableButton> plutoButton;
  platform::Ref<SelectableButton> moonButton;
  platform::Ref<SelectableButton> ioButton;
  platform::Ref<SelectableButton> europaButton;
  platform::Ref<SelectableButton> ganymedeButton;
  platform::Ref<SelectableButton> callistoButton;
  platform::Ref<SelectableButton> enceladusButton;
  platform::Ref<SelectableButton> tethysButton;
  platform::Ref<SelectableButton> dioneButton;
  platform::Ref<SelectableButton> rheaButton;
  platform::Ref<SelectableButton> titanButton;
  platform::Ref<SelectableButton> iapetusButton;

  // Selects `pencil` in edit mode and reports it.
  void DoSelectPencil(Pencils pencil);
  // Enters menu level `nextLevel`: shows the back button and reports it.
  void OpenScroll(int nextLevel);
  void OnOpenStarsScrollClick();
  void OnOpenPreconfScrollClick();
  void OnOpenSolarSystemScrollClick();
  void OnBackButtonClick();

  // The tools, one handler per button.
  void OnAsteroidButtonClick();
  void OnDwarfPlanetButtonClick();
  void OnRockyPlanetButtonClick();
  void OnGasPlanetButtonClick();
  void OnBlackHoleButtonClick();
  void OnBrownStarButtonClick();
  void OnRedStarButtonClick();
  void OnYellowStarButtonClick();
  void OnBlueStarButtonClick();
  void OnProtoSystemButtonClick();
  void OnAsteroidFieldButtonClick();
  void OnBinaryStarSystem1ButtonClick();
  void OnBinaryStarSystem2ButtonClick();
  void OnBinaryStarSystem3ButtonClick();
  void OnMercuryButtonClick();
  void OnVenusButtonClick();
  void OnEarthButtonClick();
  void OnMarsButtonClick();
  void OnCeresButtonClick();
  void OnJupiterButtonClick();
  void OnSaturnButtonClick();
  void OnUranusButtonClick();
  void OnNeptuneButtonClick();
  void OnPlutoButtonClick();
  void OnMoonButtonClick();
  void OnIoButtonClick();
  void OnEuropaButtonClick();
  void OnGanymedeButtonClick();
  void OnCallistoButtonClick();
  void OnEnceladusButtonClick();
  void OnTethysButtonClick();
  void OnDioneButtonClick();
  void OnRheaButtonClick();
  void OnTitanButtonClick();
  void OnIapetusButtonClick();

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  // A click action that calls `handler` while this panel exists.
  ClickAction action(void (PencilsPanel::*handler)());
  // Shows `subMenu` in place of the main strip and reports `eventName`.
  void openSubMenu(const platform::Ref<ScrollButtons>& subMenu, const char* eventName);

  platform::ListenerId m_backListener = 0;
};

}  // namespace accretion
