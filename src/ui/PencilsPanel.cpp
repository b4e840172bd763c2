// Building the palette's groups, choosing tools and moving between menus.
#include "ui/PencilsPanel.hpp"

#include "input/InputInterface.hpp"
#include "platform/Application.hpp"
#include "platform/core/SceneObject.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace accretion {

namespace {

// Wires a tool palette from two tables: kStrips gives each group, its level and its opener, and
// the pencils table gives the buttons. At start every group present receives its buttons paired
// with click actions, which lead to either DoSelectPencil or openSubMenu. Opening a sub-menu
// records its level, which OnBackButtonClick reads later to decide whether there is a menu to
// leave. Groups and the back button are optional references, tested before use.
platform::SceneObject* objectOf(const platform::Ref<SelectableButton>& button) {
  SelectableButton* live = button.get();
  return live ? &live->gameObject() : nullptr;
}

void setShown(const platform::Ref<ScrollButtons>& group, bool shown) {
  if (ScrollButtons* live = group.get()) live->gameObject().setActive(shown);
}

// The strips, in the order they are built, and what opens each sub-menu.
struct Strip {
  PaletteStrip strip;
  platform::Ref<ScrollButtons> PencilsPanel::*group;
  int level;
  void (PencilsPanel::*open)();  // nullptr for the main strip
};

constexpr Strip kStrips[] = {
    {PaletteStrip::Main, &PencilsPanel::mainScroll, 0, nullptr},
    {PaletteStrip::Stars, &PencilsPanel::starsScroll, 1, &PencilsPanel::OnOpenStarsScrollClick},
    {PaletteStrip::Presets, &PencilsPanel::preconfsScroll, 1, &PencilsPanel::OnOpenPreconfScrollClick},
    {PaletteStrip::SolarSystem, &PencilsPanel::solarSystemScroll, 1, &PencilsPanel::OnOpenSolarSystemScrollClick},
};

// Chosen, and its button marked, when the palette starts.
constexpr Pencils kStartPencil = Pencils::Rocky;

}  // namespace

platform::Ref<SelectableButton> PencilsPanel::button(std::string_view name) const {
  const auto found = buttons.find(name);
  return found == buttons.end() ? platform::Ref<SelectableButton>{} : found->second;
}

ClickAction PencilsPanel::action(std::function<void(PencilsPanel&)> handler) {
  // The action holds a reference and looks the panel up at click time, so a click that comes after
  // the panel is gone does nothing.
  const platform::Ref<PencilsPanel> panel(*this);
  return ClickAction([panel, handler = std::move(handler)] {
    if (PencilsPanel* live = panel.get()) handler(*live);
  });
}

ClickAction PencilsPanel::actionOf(const PencilRow& row) {
  if (!row.isOpener()) {
    const Pencils pencil = row.pencil;
    return action([pencil](PencilsPanel& panel) { panel.DoSelectPencil(pencil); });
  }
  for (const Strip& strip : kStrips) {
    // std::function calls the member pointer on the panel it is handed. The main strip has no
    // opener, so a row that opens it, or a strip not in the table, falls through to the empty
    // action.
    if (strip.strip == row.opens && strip.open) return action(strip.open);
  }
  return {};
}

void PencilsPanel::onStart() {
  const PencilRow* start = pencilRow(kStartPencil);
  for (const Strip& strip : kStrips) {
    ScrollButtons* group = (this->*strip.group).get();
    if (!group) continue;
    ScrollButtons::ActionMap actions;
    for (const PencilRow& row : pencilsTable()) {
      if (row.strip == strip.strip) actions.emplace_back(button(row.button), actionOf(row));
    }
    // True for one strip at most: with the start tool's row in the main strip, only that group
    // gets a start button and action, and the others get null and an empty action.
    const bool starts = start && start->strip == strip.strip;
    group->Initialize(strip.level, actions, starts ? objectOf(button(start->button)) : nullptr,
                      starts ? actionOf(*start) : ClickAction{});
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
  // Reported even when there is no controller to take the tool.
  app().analytics().customEvent("DoSelectPencil", {{"Pencil", pencilName(pencil)}});
}

void PencilsPanel::OpenScroll(int nextLevel) {
  currentMenuLevel = nextLevel;
  if (platform::Button* back = backButton.get()) back->gameObject().setActive(true);
  app().analytics().customEvent("OpenScroll");
}

void PencilsPanel::openSubMenu(const platform::Ref<ScrollButtons>& subMenu, const char* eventName) {
  ScrollButtons* menu = subMenu.get();
  // A missing menu is ruled out first, so the main strip is not hidden with nothing to take its
  // place.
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
  // Clears the tool at any level; after that, level 0 stops at the next line, while level 1 goes
  // on to restore the main strip.
  DoSelectPencil(Pencils::None);
  if (currentMenuLevel <= 0) return;
  // Compares each strip with Main, so whichever sub-menu was open is hidden without having to know
  // which one.
  for (const Strip& strip : kStrips) setShown(this->*strip.group, strip.strip == PaletteStrip::Main);
  if (platform::Button* back = backButton.get()) back->gameObject().setActive(false);
}

void PencilsPanel::describe(nlohmann::json& out) const { out["currentMenuLevel"] = currentMenuLevel; }

}  // namespace accretion
