// Layout of the sandbox popup, in reference units.
#include "scenes/SandboxPopUpParts.hpp"

#include "platform/core/Scene.hpp"
#include "platform/core/Template.hpp"
#include "simulation/SaveStore.hpp"
#include "ui/SandboxPopUp.hpp"
#include "ui/SaveListRow.hpp"
#include "ui/TextField.hpp"

namespace accretion {

using ui::Place;

namespace {

constexpr float kButton = 56.0f;  // touch targets: at least 44 points on every screen
constexpr float kInset = 24.0f;
constexpr platform::Vec2 kSize{560.0f, 440.0f};
constexpr float kSaveWidth = 120.0f;
// Offsets run down from the popup's top edge, each built on the one before, so a changed height or
// gap moves everything below it: status at 64 + 56 + 6 = 126, caption at 126 + 40 + 4 = 170, list
// at 170 + 30 = 200.
constexpr float kNameTop = 64.0f;
constexpr float kStatusTop = kNameTop + kButton + 6.0f;
constexpr float kStatusHeight = 40.0f;
constexpr float kListCaptionTop = kStatusTop + kStatusHeight + 4.0f;
constexpr float kListTop = kListCaptionTop + 30.0f;
constexpr float kRowHeight = 64.0f;

// Stretched across the popup less the inset, `top` units under its top edge.
Place across(float top, float height, float right = kInset) {
  // Both anchors lie on the parent's top edge, so the size's x is added to the parent's width and
  // has to be negative. In the 560-wide popup the default insets give 560 - 48 = 512.
  return {{0, 1}, {1, 1}, {0, 1}, {kInset, -top}, {-(kInset + right), height}};
}

// A save of the list: its name over its date and body count.
platform::ObjectTemplate rowTemplate(platform::Resources& resources) {
  // The builder runs later, once per row made, and holds `resources` by reference, so the
  // resources must outlive every copy of this template. The kit is made afresh inside because it
  // belongs to the scene receiving the row.
  return platform::ObjectTemplate("saveRow", [&resources](platform::Scene& scene) -> platform::SceneObject& {
    ui::Kit kit(scene, resources);
    platform::Button& button = kit.button("saveRow", nullptr, ui::topLeft({0, 0}, {kSize.x - 2 * kInset, kRowHeight}), "");
    platform::Transform* root = &button.transform();
    auto& row = button.gameObject().addComponent<SaveListRow>();
    row.button = button;
    // The name takes the row's top 55% and the details its bottom half, so the two boxes overlap
    // by 5%, about 3 units of 64. Offset 14 with width -28 leaves 14 units free on both sides.
    row.name = kit.label("saveRowName", root, {{0, 0.45f}, {1, 1}, {0, 0.5f}, {14, 0}, {-28, 0}}, "", 18.0f,
                         platform::TextAnchor::MiddleLeft);
    row.details = kit.label("saveRowDetails", root, {{0, 0}, {1, 0.5f}, {0, 0.5f}, {14, 0}, {-28, 0}}, "", 14.0f,
                            platform::TextAnchor::MiddleLeft, ui::colors::kTextDim);
    return button.gameObject();
  });
}

}  // namespace

// Two nested objects do separate jobs: the outer frame is what the layout fits, and the background
// filling it carries the SandboxPopUp and is what gets hidden. Every control is a descendant of
// the background, so it goes with it.
SandboxPopUpParts buildSandboxPopUp(ui::Kit& kit, platform::Transform* popupRoot) {
  auto& frame = kit.element("sandboxFrame", popupRoot, ui::centre({0, 0}, kSize));
  platform::Image& background = kit.panel("sandboxPopUp", &frame.transform(), ui::fill(), ui::colors::kPopup);
  platform::Transform* root = &background.transform();
  auto& popup = background.gameObject().addComponent<SandboxPopUp>();
  popup.directory = SaveStore::defaultDirectory();
  popup.doneColor = ui::colors::kText;
  popup.failedColor = ui::colors::kDanger;
  kit.label("sandboxTitle", root, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-24, 34}}, "Sandbox", 24.0f);
  kit.button("closeSandboxButton", root, ui::topRight({6, 6}, {kButton, kButton}), "x", 22.0f)
      .onClick.addListener(popup, &SandboxPopUp::Toggle);

  // The name: a tap starts typing it (the on-screen keyboard on a phone).
  platform::Button& nameArea = kit.button("saveNameField", root, across(kNameTop, kButton, kInset + 8 + kSaveWidth), "",
                                          16.0f, ui::colors::kTrack);
  platform::Transform* nameRoot = &nameArea.transform();
  popup.namePlaceholder = kit.label("saveNamePlaceholder", nameRoot, ui::fill(12.0f), SandboxPopUp::kNamePlaceholder,
                                    16.0f, platform::TextAnchor::MiddleLeft, ui::colors::kTextDim);
  // Shares the placeholder's rectangle and starts empty, so at first only the placeholder can be
  // read there.
  platform::Text& name = kit.label("saveName", nameRoot, ui::fill(12.0f), "", 18.0f, platform::TextAnchor::MiddleLeft);
  auto& field = name.gameObject().addComponent<TextField>();
  field.guiText = name;
  // Starts disabled; the tap on the surrounding button goes to EditName.
  field.setEnabled(false);
  popup.nameField = field;
  nameArea.onClick.addListener(popup, &SandboxPopUp::EditName);
  kit.button("saveButton", root, ui::topRight({kInset, kNameTop}, {kSaveWidth, kButton}), "Save", 18.0f,
             ui::colors::kAccent)
      .onClick.addListener(popup, &SandboxPopUp::Save);
  platform::Text& status = kit.label("saveStatus", root, across(kStatusTop, kStatusHeight), "", 14.0f,
                                     platform::TextAnchor::MiddleLeft);
  // The 40-unit height has room for about two lines at size 14, so a longer message can wrap.
  status.setWrap(true);
  popup.status = status;

  kit.label("savesCaption", root, across(kListCaptionTop, 28), "Open a save", 17.0f, platform::TextAnchor::MiddleLeft);
  // Stretched both ways about its centre. The height is 440 - 216 = 224 and the centre shifts by
  // (16 - 200) / 2 = -92, which puts the top edge 200 under the popup's top and leaves 16 below.
  // Both expressions need the same kListTop and 16, or the panel drifts off its place.
  platform::Image& listPanel = kit.panel("savesListPanel", root,
                                         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (16 - kListTop) * 0.5f},
                                          {-2 * kInset, -(kListTop + 16)}});
  platform::Text& empty = kit.label("savesEmpty", &listPanel.transform(), ui::fill(12.0f), SandboxPopUp::kNoSaves, 16.0f,
                                    platform::TextAnchor::MiddleCenter, ui::colors::kTextDim);
  empty.setWrap(true);
  popup.emptyList = empty;
  popup.list = kit.strip("savesList", &listPanel.transform(), ui::fill(4.0f), false);
  popup.rowTemplate = rowTemplate(kit.resources());
  // Closes the background only; the frame stays active. It comes last, once all children are built
  // and wired.
  background.gameObject().setActive(false);

  SandboxPopUpParts parts;
  parts.popup = &popup;
  parts.fit.frame = frame;
  // The same size the frame was created with; the two must agree.
  parts.fit.size = kSize;
  return parts;
}

}  // namespace accretion
