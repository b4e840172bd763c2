// Building the palette's groups, choosing tools and moving between menus.
#include "ui/PencilsPanel.hpp"

#include "input/InputInterface.hpp"
#include "platform/Application.hpp"
#include "platform/core/SceneObject.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace accretion {

namespace {

platform::SceneObject* objectOf(const platform::Ref<SelectableButton>& button) {
  SelectableButton* live = button.get();
  return live ? &live->gameObject() : nullptr;
}

void setShown(const platform::Ref<ScrollButtons>& group, bool shown) {
  if (ScrollButtons* live = group.get()) live->gameObject().setActive(shown);
}

}  // namespace

ClickAction PencilsPanel::action(void (PencilsPanel::*handler)()) {
  const platform::Ref<PencilsPanel> panel(*this);
  return ClickAction([panel, handler] {
    if (PencilsPanel* live = panel.get()) (live->*handler)();
  });
}

void PencilsPanel::onStart() {
  if (ScrollButtons* main = mainScroll.get()) {
    main->Initialize(0,
                     {
                         {solarSystemOptionsButton, action(&PencilsPanel::OnOpenSolarSystemScrollClick)},
                         {preconfsOptionsButton, action(&PencilsPanel::OnOpenPreconfScrollClick)},
                         {asteroidButton, action(&PencilsPanel::OnAsteroidButtonClick)},
                         {dwarfPlanetButton, action(&PencilsPanel::OnDwarfPlanetButtonClick)},
                         {rockyPlanetButton, action(&PencilsPanel::OnRockyPlanetButtonClick)},
                         {gasPlanetButton, action(&PencilsPanel::OnGasPlanetButtonClick)},
                         {starOptionsButton, action(&PencilsPanel::OnOpenStarsScrollClick)},
                         {blackHoleButton, action(&PencilsPanel::OnBlackHoleButtonClick)},
                     },
                     objectOf(rockyPlanetButton), action(&PencilsPanel::OnRockyPlanetButtonClick));
  }
  if (ScrollButtons* stars = starsScroll.get()) {
    stars->Initialize(1,
                      {
                          {brownStarButton, action(&PencilsPanel::OnBrownStarButtonClick)},
                          {redStarButton, action(&PencilsPanel::OnRedStarButtonClick)},
                          {yellowStarButton, action(&PencilsPanel::OnYellowStarButtonClick)},
                          {blueStarButton, action(&PencilsPanel::OnBlueStarButtonClick)},
                      },
                      nullptr, {});
  }
  if (ScrollButtons* presets = preconfsScroll.get()) {
    presets->Initialize(1,
                        {
                            {protoSystemButton, action(&PencilsPanel::OnProtoSystemButtonClick)},
                            {asteroidFieldButton, action(&PencilsPanel::OnAsteroidFieldButtonClick)},
                            {binaryStar1Button, action(&PencilsPanel::OnBinaryStarSystem1ButtonClick)},
                            {binaryStar2Button, action(&PencilsPanel::OnBinaryStarSystem2ButtonClick)},
                            {binaryStar3Button, action(&PencilsPanel::OnBinaryStarSystem3ButtonClick)},
                        },
                        nullptr, {});
  }
  if (ScrollButtons* solar = solarSystemScroll.get()) {
    solar->Initialize(1,
                      {
                          {mercuryButton, action(&PencilsPanel::OnMercuryButtonClick)},
                          {venusButton, action(&PencilsPanel::OnVenusButtonClick)},
                          {earthButton, action(&PencilsPanel::OnEarthButtonClick)},
                          {marsButton, action(&PencilsPanel::OnMarsButtonClick)},
                          {ceresButton, action(&PencilsPanel::OnCeresButtonClick)},
                          {jupiterButton, action(&PencilsPanel::OnJupiterButtonClick)},
                          {saturnButton, action(&PencilsPanel::OnSaturnButtonClick)},
                          {uranusButton, action(&PencilsPanel::OnUranusButtonClick)},
                          {neptuneButton, action(&PencilsPanel::OnNeptuneButtonClick)},
                          {plutoButton, action(&PencilsPanel::OnPlutoButtonClick)},
                          {moonButton, action(&PencilsPanel::OnMoonButtonClick)},
                          {ioButton, action(&PencilsPanel::OnIoButtonClick)},
                          {europaButton, action(&PencilsPanel::OnEuropaButtonClick)},
                          {ganymedeButton, action(&PencilsPanel::OnGanymedeButtonClick)},
                          {callistoButton, action(&PencilsPanel::OnCallistoButtonClick)},
                          {enceladusButton, action(&PencilsPanel::OnEnceladusButtonClick)},
                          {tethysButton, action(&PencilsPanel::OnTethysButtonClick)},
                          {dioneButton, action(&PencilsPanel::OnDioneButtonClick)},
                          {rheaButton, action(&PencilsPanel::OnRheaButtonClick)},
                          {titanButton, action(&PencilsPanel::OnTitanButtonClick)},
                          {iapetusButton, action(&PencilsPanel::OnIapetusButtonClick)},
                      },
                      nullptr, {});
  }
  // No scene editor binds the back button: the panel does it here.
  if (platform::Button* back = backButton.get()) {
    m_backListener = back->onClick.addListener(*this, &PencilsPanel::OnBackButtonClick);
  }
}

void PencilsPanel::onDestroy() {
  if (platform::Button* back = backButton.get()) back->onClick.removeListener(m_backListener);
}

void PencilsPanel::DoSelectPencil(Pencils pencil) {
  if (InputInterface* controller = InputInterface::Instance()) {
    controller->SetInputModeAsEdit();
    controller->SelectPencil(pencil);
  }
  app().analytics().customEvent("DoSelectPencil", {{"Pencil", pencilName(pencil)}});
}

void PencilsPanel::OpenScroll(int nextLevel) {
  currentMenuLevel = nextLevel;
  if (platform::Button* back = backButton.get()) back->gameObject().setActive(true);
  app().analytics().customEvent("OpenScroll");
}

void PencilsPanel::openSubMenu(const platform::Ref<ScrollButtons>& subMenu, const char* eventName) {
  ScrollButtons* menu = subMenu.get();
  if (!menu) {
    app().log().error(std::string(eventName) + ": the sub-menu is missing");
    return;
  }
  OpenScroll(menu->NestLevel());
  menu->gameObject().setActive(true);
  setShown(mainScroll, false);
  app().analytics().customEvent(eventName);
}

void PencilsPanel::OnOpenStarsScrollClick() { openSubMenu(starsScroll, "OnOpenStarsScrollClick"); }
void PencilsPanel::OnOpenPreconfScrollClick() { openSubMenu(preconfsScroll, "OnOpenPreconfScrollClick"); }
void PencilsPanel::OnOpenSolarSystemScrollClick() { openSubMenu(solarSystemScroll, "OnOpenSolarSystemScrollClick"); }

void PencilsPanel::OnBackButtonClick() {
  DoSelectPencil(Pencils::None);
  if (currentMenuLevel <= 0) return;
  setShown(mainScroll, true);
  setShown(starsScroll, false);
  setShown(preconfsScroll, false);
  setShown(solarSystemScroll, false);
  if (platform::Button* back = backButton.get()) back->gameObject().setActive(false);
}

void PencilsPanel::OnAsteroidButtonClick() { DoSelectPencil(Pencils::Asteroid); }
void PencilsPanel::OnDwarfPlanetButtonClick() { DoSelectPencil(Pencils::Dwarf); }
void PencilsPanel::OnRockyPlanetButtonClick() { DoSelectPencil(Pencils::Rocky); }
void PencilsPanel::OnGasPlanetButtonClick() { DoSelectPencil(Pencils::Gas); }
void PencilsPanel::OnBlackHoleButtonClick() { DoSelectPencil(Pencils::Black); }
void PencilsPanel::OnBrownStarButtonClick() { DoSelectPencil(Pencils::Brown); }
void PencilsPanel::OnRedStarButtonClick() { DoSelectPencil(Pencils::Red); }
void PencilsPanel::OnYellowStarButtonClick() { DoSelectPencil(Pencils::Yellow); }
void PencilsPanel::OnBlueStarButtonClick() { DoSelectPencil(Pencils::Blue); }
void PencilsPanel::OnProtoSystemButtonClick() { DoSelectPencil(Pencils::RandomSystem); }
void PencilsPanel::OnAsteroidFieldButtonClick() { DoSelectPencil(Pencils::AsteroidField); }
void PencilsPanel::OnBinaryStarSystem1ButtonClick() { DoSelectPencil(Pencils::BinarySystem1); }
void PencilsPanel::OnBinaryStarSystem2ButtonClick() { DoSelectPencil(Pencils::BinarySystem2); }
void PencilsPanel::OnBinaryStarSystem3ButtonClick() { DoSelectPencil(Pencils::BinarySystem3); }
void PencilsPanel::OnMercuryButtonClick() { DoSelectPencil(Pencils::Mercury); }
void PencilsPanel::OnVenusButtonClick() { DoSelectPencil(Pencils::Venus); }
void PencilsPanel::OnEarthButtonClick() { DoSelectPencil(Pencils::Earth); }
void PencilsPanel::OnMarsButtonClick() { DoSelectPencil(Pencils::Mars); }
void PencilsPanel::OnCeresButtonClick() { DoSelectPencil(Pencils::Ceres); }
void PencilsPanel::OnJupiterButtonClick() { DoSelectPencil(Pencils::Jupiter); }
void PencilsPanel::OnSaturnButtonClick() { DoSelectPencil(Pencils::Saturn); }
void PencilsPanel::OnUranusButtonClick() { DoSelectPencil(Pencils::Uranus); }
void PencilsPanel::OnNeptuneButtonClick() { DoSelectPencil(Pencils::Neptune); }
void PencilsPanel::OnPlutoButtonClick() { DoSelectPencil(Pencils::Pluto); }
void PencilsPanel::OnMoonButtonClick() { DoSelectPencil(Pencils::Moon); }
void PencilsPanel::OnIoButtonClick() { DoSelectPencil(Pencils::Io); }
void PencilsPanel::OnEuropaButtonClick() { DoSelectPencil(Pencils::Europa); }
void PencilsPanel::OnGanymedeButtonClick() { DoSelectPencil(Pencils::Ganymede); }
void PencilsPanel::OnCallistoButtonClick() { DoSelectPencil(Pencils::Callisto); }
void PencilsPanel::OnEnceladusButtonClick() { DoSelectPencil(Pencils::Enceladus); }
void PencilsPanel::OnTethysButtonClick() { DoSelectPencil(Pencils::Tethys); }
void PencilsPanel::OnDioneButtonClick() { DoSelectPencil(Pencils::Dione); }
void PencilsPanel::OnRheaButtonClick() { DoSelectPencil(Pencils::Rhea); }
void PencilsPanel::OnTitanButtonClick() { DoSelectPencil(Pencils::Titan); }
void PencilsPanel::OnIapetusButtonClick() { DoSelectPencil(Pencils::Iapetus); }

void PencilsPanel::describe(nlohmann::json& out) const { out["currentMenuLevel"] = currentMenuLevel; }

}  // namespace accretion
