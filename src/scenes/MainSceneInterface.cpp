// Layout and bindings of the main scene's interface.
#include "scenes/MainSceneInterface.hpp"

#include "input/InputInterface.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorController.hpp"
#include "platform/Application.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/core/Scene.hpp"
#include "scenes/SandboxPopUpParts.hpp"
#include "scenes/SceneAssets.hpp"
#include "scenes/UiKit.hpp"
#include "simulation/TimeControl.hpp"
#include "platform/render/Material.hpp"
#include "platform/data/Resources.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "scenes/ToolIcons.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/SceneSettings.hpp"
#include "ui/AnalyticsIntegration.hpp"
#include "ui/AnimatedPanelsManager.hpp"
#include "ui/ConservedReadout.hpp"
#include "ui/CurrentToolDisplay.hpp"
#include "ui/InputModePanel.hpp"
#include "ui/ListDrawer.hpp"
#include "ui/ModalShade.hpp"
#include "ui/ObjectDataPanel.hpp"
#include "ui/ObjectSelectableButton.hpp"
#include "ui/ObjectsCounter.hpp"
#include "ui/ObjectsScrollList.hpp"
#include "ui/SandboxPopUp.hpp"
#include "ui/PencilsPanel.hpp"
#include "ui/SelectableButton.hpp"
#include "ui/ScreenLayout.hpp"
#include "ui/SettingsPopUp.hpp"
#include "ui/StripScrollCue.hpp"
#include "ui/TextField.hpp"
#include "ui/TimelineSlider.hpp"
#include "ui/TimeStateDisplay.hpp"
#include "ui/UIFPS.hpp"

#include <iterator>
#include <utility>

namespace accretion {

using platform::Vec2;
using ui::Place;

namespace {

// The sources of stellarium-data's maps and panorama, as the package's
// copyright file credits them, for the named bodies and the sky drawn here.
constexpr std::string_view kRealMapCredits =
    "Surface maps and Milky Way from Stellarium's data. Earth: NASA Earth Observatory (R. Stöckli). Moon, "
    "Ganymede: USGS. Mercury: NASA MESSENGER. Jupiter: J. Hastings-Trew. Saturn and rings: "
    "B. Jónsson. Saturn's moons: NASA CICLOPS. Io, Europa, Callisto: J. van Vliet. Venus, Iapetus, outer rings: "
    "Celestia. Others: D. Seal. Milky Way: A. Mellinger.";
// Shown in the about popup instead of the credits above whenever the resources report a surface
// map source other than "stellarium-data".
constexpr std::string_view kProceduralMapsNote =
    "Surface maps and sky are drawn by the game; with Debian's stellarium-data installed (scripts/run.sh installs "
    "it) the named bodies wear real maps and the 3D view shows the Milky Way.";

constexpr float kButton = 56.0f;  // touch targets: at least 44 points on every screen
constexpr float kGap = 8.0f;
constexpr float kMargin = 12.0f;
// Three buttons wide, 168 units. The track loses kTimelineInset at each end, so 168 - 2 * 22 = 124
// units are left to slide along.
constexpr float kTimelineWidth = 3 * kButton;
constexpr float kTimelineInset = 22.0f;
// Enters the height of the list of bodies, which must end above the palette. bottomStrip in
// buildInterface gives the same 118 as a literal, so the two have to change together.
constexpr float kPaletteHeight = 118.0f;
// The height is used up exactly by toolButton: 4 above the icon, 72 of icon, 22 of caption and 2
// below it make 100. A larger icon or caption needs a taller tile.
constexpr Vec2 kToolSize{84.0f, 100.0f};
// Also sets where the conserved readout begins, 12 + 210 + 8 = 230 units from the left, so
// widening the list pushes the readout right.
constexpr float kListWidth = 210.0f;
constexpr float kListRow = 56.0f;

// Gives a panel an animator whose controller is made from the given animation. The mode panels and
// the settings popup get one, and their callers drop the returned reference.
platform::Animator& animate(platform::SceneObject& panel, platform::PanelAnimation animation) {
  auto& animator = panel.addComponent<platform::Animator>();
  animator.setController(platform::makePanelController(animation));
  return animator;
}

// A time button with its selection marker (a bar under the button).
platform::Button& timeButton(ui::Kit& kit, platform::Transform* parent, const std::string& name, float x,
                             const std::string& caption, platform::SceneObject*& marker) {
  platform::Button& button = kit.button(name, parent, ui::topLeft({x, 0}, {kButton, kButton}), caption, 20.0f);
  // A Place lists lower anchor, upper anchor, pivot, position and size; where the anchors differ,
  // the size is added to the span between them. This bar spans 15% to 85% of the button, 0.7 * 56
  // = 39.2 units, and hangs 5 units tall from 3 below its bottom edge.
  platform::Image& bar = kit.panel(name + "Marker", &button.transform(),
                                   {{0.15f, 0}, {0.85f, 0}, {0.5f, 1}, {0, -3}, {0, 5}}, ui::colors::kAccent);
  // The bar lies outside the button's own rectangle, so it is kept out of hit testing and does not
  // catch presses meant for what is under it.
  bar.raycastTarget = false;
  // Handed back through the reference parameter, which lets the caller fill the marker field of
  // InterfaceParts in the same call that returns the button.
  marker = &bar.gameObject();
  return button;
}


// A strip's arrows over its edge fades, one each side, shown where it has more.
void addScrollCue(ui::Kit& kit, const std::string& name, platform::ScrollRect& scroll) {
  // The cue sits on the scroll's own object and holds the scroll, its viewport and both arrows.
  // The width it is given is that of the arrows built below.
  auto& cue = scroll.gameObject().addComponent<StripScrollCue>();
  cue.scroll = scroll;
  cue.viewport = scroll.viewport;
  cue.width = kButton;
  // The fade lies over the strip's buttons next to the arrow, fading towards the middle.
  constexpr float kBand = 8.0f;
  // Listed from the arrow inwards. The length of this array also sets how many bands are made, so
  // a value added here adds a band without other changes.
  constexpr float kBandAlpha[] = {0.8f, 0.55f, 0.3f};
  for (const int direction : {-1, 1}) {
    // The side serves as anchor and pivot alike: 0 pins the arrow to the left edge of the strip, 1
    // to the right edge.
    const float side = direction < 0 ? 0.0f : 1.0f;
    const std::string cueName = name + (direction < 0 ? "CueBefore" : "CueAfter");
    // The parent is the scroll, not its content, so the arrow stays at the edge while the buttons
    // move under it.
    platform::Button& arrow = kit.button(cueName, &scroll.transform(),
                                         {{side, 0}, {side, 1}, {side, 0.5f}, {0, 0}, {kButton, 0}},
                                         direction < 0 ? "<" : ">", 26.0f);
    for (size_t band = 0; band < std::size(kBandAlpha); ++band) {
      // Offsets are taken from the arrow's outer edge and point to the middle. The left arrow's
      // bands start at 56, 64 and 72, the right arrow's at -56, -64 and -72, so the first one
      // touches the 56-unit arrow.
      const float x = (kButton + kBand * static_cast<float>(band)) * static_cast<float>(-direction);
      // Being children of the arrow, the bands appear and disappear with it and need no switching
      // of their own.
      platform::Image& fade = kit.panel(cueName + "Fade" + std::to_string(band), &arrow.transform(),
                                        {{side, 0}, {side, 1}, {side, 0.5f}, {x, 0}, {kBand, 0}},
                                        {ui::colors::kPanel.r, ui::colors::kPanel.g, ui::colors::kPanel.b,
                                         kBandAlpha[band]});
      fade.texture = kit.white();
      // The tool buttons under the fade can still be pressed through it.
      fade.raycastTarget = false;
    }
    // The direction is captured by value because the loop variable is gone by the time of a press.
    // Binding to the cue ties the listener to that component.
    arrow.onClick.addListener(cue, [direction](StripScrollCue& self) { self.page(direction); });
    // Both arrows start hidden, and the cue is handed their objects so that it can show them.
    arrow.gameObject().setActive(false);
    (direction < 0 ? cue.before : cue.after) = arrow.gameObject();
  }
}

// A palette button: background, the selection marker as its first child, the
// tool's icon and a short caption.
SelectableButton& toolButton(ui::Kit& kit, const std::string& name, platform::Transform* parent,
                             platform::TexturePtr icon, const std::string& caption) {
  // Every tool button is created at {0, 0}; its place along the strip is not decided here, only
  // its size and its order among its siblings.
  platform::Image& background = kit.panel(name, parent, ui::topLeft({0, 0}, kToolSize), ui::colors::kButton);
  auto& button = background.gameObject().addComponent<platform::Button>();
  button.targetGraphic = background;
  // Created before the icon and the caption so that it stays the first child and its tint is drawn
  // behind them.
  platform::Image& marker = kit.panel(name + "Marker", &background.transform(), ui::fill(),
                                      {ui::colors::kAccent.r, ui::colors::kAccent.g, ui::colors::kAccent.b, 0.55f});
  marker.raycastTarget = false;
  // Only the image component is switched off. The marker's object stays active, so selecting a
  // tool is a matter of enabling the image again.
  marker.setEnabled(false);
  // Centred at the top of the tile, 4 units down. With 72 units of height it ends 76 below the
  // top, just where the 22-unit caption, 2 above the bottom, begins.
  auto& iconRect = kit.element(name + "Icon", &background.transform(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -4}, {72, 72}});
  auto& image = iconRect.gameObject().addComponent<platform::Image>();
  image.texture = std::move(icon);
  image.preserveAspect = true;
  image.raycastTarget = false;
  // 16 units stay at least 12 pixels at the smallest scale the screen layout
  // allows (44 pixels per 56-unit control).
  kit.label(name + "Label", &background.transform(), {{0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {-4, 22}}, caption, 16.0f);
  auto& selectable = background.gameObject().addComponent<SelectableButton>();
  // Runs after the marker, icon and caption exist. The helper is given nothing but the button
  // itself, so the children it works from must be in place by now.
  SelectableButton::fillReferences(selectable);
  return selectable;
}

// The palette: four strips (main, stars, presets, named bodies) with a button
// per row of the tools' table, and a back button.
void buildPalette(ui::Kit& kit, platform::Transform* panelRoot, PencilsPanel& palette, const GameData& data) {
  // Occupies 8 to 64 units from the panel's left edge, the room that stripPlace below leaves free.
  platform::Button& back = kit.button("backButton", panelRoot, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kGap, 0}, {kButton, 88}},
                                      "<", 26.0f);
  // Hidden at first because the palette opens on the main strip, from which there is nothing to go
  // back to.
  back.gameObject().setActive(false);
  palette.backButton = back;
  // Leaves room for the back button even while it is hidden, so a strip does not change width when
  // another is opened. The strip is 56 + 2 * 8 = 72 narrower than the panel and shifted right by
  // 32: it starts at 32 + 36 = 68 and ends 4 before the right edge.
  const Place stripPlace{{0, 0}, {1, 1}, {0.5f, 0.5f}, {(kButton + kGap) * 0.5f, 0}, {-(kButton + 2 * kGap), 0}};
  // Builds one strip with its ScrollButtons and arrows, and sets its active state last, when all
  // its parts are attached. The strips share one place, so just one of them may be shown at a
  // time.
  auto makeStrip = [&](const std::string& name, bool shown) -> platform::ScrollRect& {
    platform::ScrollRect& scroll = kit.strip(name, panelRoot, stripPlace, true);
    scroll.gameObject().addComponent<ScrollButtons>();
    addScrollCue(kit, name, scroll);
    scroll.gameObject().setActive(shown);
    return scroll;
  };
  // The order matters twice: the braces are evaluated left to right, which fixes the order in
  // which the strips are created, and the assignments below pick the strips by index.
  const std::pair<PaletteStrip, platform::ScrollRect*> strips[] = {
      {PaletteStrip::Main, &makeStrip("mainScroll", true)},
      {PaletteStrip::Stars, &makeStrip("starsScroll", false)},
      {PaletteStrip::Presets, &makeStrip("preconfsScroll", false)},
      {PaletteStrip::SolarSystem, &makeStrip("solarSystemScroll", false)},
  };
  // These indices follow the array above; moving an entry there without changing them would hand
  // the palette the wrong strip.
  palette.mainScroll = strips[0].second->gameObject().getComponent<ScrollButtons>();
  palette.starsScroll = strips[1].second->gameObject().getComponent<ScrollButtons>();
  palette.preconfsScroll = strips[2].second->gameObject().getComponent<ScrollButtons>();
  palette.solarSystemScroll = strips[3].second->gameObject().getComponent<ScrollButtons>();

  for (const PencilRow& row : pencilsTable()) {
    // Searched by kind, not by position. Each row of the table must name one of the four strips,
    // as the pointer is used below without a further check.
    platform::ScrollRect* into = nullptr;
    for (const auto& [kind, scroll] : strips) {
      if (kind == row.strip) into = scroll;
    }
    // Rows that stand for no named body find no record here; the icon is then drawn from the row
    // alone, with a null record.
    const auto record = data.solarSystem.find(row.record);
    const platform::TexturePtr icon =
        renderToolIcon(row, record == data.solarSystem.end() ? nullptr : &record->second, kit.resources());
    const std::string name(row.button);
    // The row's button name is both the name of the scene object and the key in the palette's map,
    // so names must be unique: a second row with the same name would replace the first in the map.
    palette.buttons[name] = toolButton(kit, name, &into->content->transform(), icon, std::string(row.caption));
  }
  // On screen the openers of the preset systems and of the solar system close
  // the main strip, after the tools of single bodies.
  for (const char* opener : {"preconfsOptionsButton", "solarSystemOptionsButton"}) {
    // Each call moves its button to the very end, so the order of the loop is the order on screen:
    // the presets opener, then the solar system opener last. A name the palette does not know
    // gives null and is skipped.
    if (SelectableButton* button = palette.button(opener).get()) button->transform().setAsLastSibling();
  }
}

// One row of the list of bodies: the tinted background (the button's image),
// the marker as its first child, and the body's name.
platform::ObjectTemplate listButtonTemplate(platform::Resources& resources) {
  // The function runs later, for each row that is made, and holds the resources by reference, so
  // they must outlive the template. The scene comes from the caller, and a new kit is made for it
  // on each run.
  return platform::ObjectTemplate("objectButton", [&resources](platform::Scene& scene) -> platform::SceneObject& {
    ui::Kit kit(scene, resources);
    // No parent is given, so the row has to be placed by whoever uses the template. Its width is
    // 210 - 8 = 202, the list's width less the 4-unit margin on both sides of the scroll area.
    platform::Image& background = kit.panel("objectButton", nullptr, ui::topLeft({0, 0}, {kListWidth - 8, kListRow}),
                                            ui::colors::kButton);
    auto& button = background.gameObject().addComponent<platform::Button>();
    button.targetGraphic = background;
    // The followed row: a bold bar down its left side, in the interface's accent.
    platform::Image& marker = kit.panel("objectButtonMarker", &background.transform(),
                                        {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {12, 0}}, ui::colors::kAccent);
    marker.texture = kit.white();
    marker.raycastTarget = false;
    // As with the tools, the image is off and the object is on until the row is marked.
    marker.setEnabled(false);
    // The text starts at 8 + 18 = 26 units and ends 10 before the right edge, which keeps it clear
    // of the 12-unit bar. It is empty until the row is given a body.
    kit.label("objectButtonLabel", &background.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {8, 0}, {-36, 0}}, "", 17.0f,
              platform::TextAnchor::MiddleLeft);
    auto& selectable = background.gameObject().addComponent<ObjectSelectableButton>();
    SelectableButton::fillReferences(selectable);
    // Set by hand on top of fillReferences: this field gives the row its background, the image
    // that carries the tint.
    selectable.image = background;
    return background.gameObject();
  });
}

// The settings popup's two columns, the sliders and the switches: stacked on
// screens tall enough, side by side on short ones (the screen layout decides).
constexpr float kSettingsColumnWidth = 520.0f;
// Both columns begin this far down, which keeps them below the title that the caller adds.
constexpr float kSettingsTitle = 64.0f;
// Has to hold the lowest slider, which starts at 312 and is 56 tall: 368, with 8 units to spare.
constexpr float kSlidersHeight = 376.0f;
// Five rows of 60 units make 300. Another switch needs a higher count here as well as its own row
// below.
constexpr float kSwitchesHeight = 5 * (kButton + 4.0f);

// Fills the popup with its two columns and hands each control to the SettingsPopUp component. The
// close button goes out through parts, and the columns and full size through fit; the caller sets
// the fit's frame itself.
void buildSettings(ui::Kit& kit, platform::Image& popup, InterfaceParts& parts, ScreenLayout::Popup& fit) {
  platform::Transform* root = &popup.transform();
  auto& settings = popup.gameObject().addComponent<SettingsPopUp>();
  // Both columns are created at the same spot and would overlap as they stand. The screen layout
  // receives them through fit and moves them apart.
  auto column = [&](const std::string& name, float height) {
    return &kit.element(name, root, ui::topLeft({0, kSettingsTitle}, {kSettingsColumnWidth, height})).transform();
  };
  platform::Transform* sliders = column("settingsSliders", kSlidersHeight);
  platform::Transform* switches = column("settingsSwitches", kSwitchesHeight);
  // Rows stretch across their column less an inset.
  constexpr float kInset = 30.0f;
  // Takes y as a distance down from the column's top, hence the minus sign. In a 520-unit column a
  // row is 520 - 2 * 30 = 460 wide.
  auto row = [&](float y, float height) { return Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -y}, {-2 * kInset, height}}; };
  // Another 100 units narrower, 360 in all, so the slider starts 80 from the column's edge. The
  // number beside it is centred at 50 and 40 wide, so it ends at 70 and leaves a gap of 10.
  auto sliderRow = [&](float y) { return Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -y}, {-2 * kInset - 100, kButton}}; };

  kit.label("maxObjectsCaption", sliders, row(4, 36), "Maximum number of bodies", 17.0f, platform::TextAnchor::MiddleLeft);
  // Shares the caption's row: one text is aligned left and the other right, so a long caption and
  // a long value could meet in the middle.
  settings.currentMaxObjects = kit.label("currentMaxObjects", sliders, row(4, 36), "", 20.0f, platform::TextAnchor::MiddleRight);
  settings.minObjects = kit.label("minObjects", sliders, {{0, 1}, {0, 1}, {0.5f, 1}, {kInset + 20, -40}, {40, kButton}}, "10", 15.0f);
  settings.maxObjects = kit.label("maxObjects", sliders, {{1, 1}, {1, 1}, {0.5f, 1}, {-kInset - 20, -40}, {40, kButton}}, "250", 15.0f);
  platform::Slider& maxSlider = kit.slider("maxSlider", sliders, sliderRow(40));
  // The labels "10" and "250" above are plain text, not read from the slider, so a change of these
  // limits must be made there too.
  maxSlider.setMinValue(10.0f);
  maxSlider.setMaxValue(250.0f);
  maxSlider.setWholeNumbers(true);
  // Set after the limits, so that the value falls inside the range, and without notifying, so that
  // building the popup does not count as the user moving the slider.
  maxSlider.setValueWithoutNotify(100.0f);
  settings.maxSlider = maxSlider;

  kit.label("fixedTimeCaption", sliders, row(108, 36), "Physics step", 17.0f, platform::TextAnchor::MiddleLeft);
  settings.fixedTimeValue = kit.label("fixedTimeValue", sliders, row(108, 36), "", 20.0f, platform::TextAnchor::MiddleRight);
  platform::Slider& stepSlider = kit.slider("fixedTimeSlider", sliders, sliderRow(144));
  // Five whole stops, 1 to 5. The text for the chosen one is not written here; its label starts
  // empty.
  stepSlider.setMinValue(1.0f);
  stepSlider.setMaxValue(5.0f);
  stepSlider.setWholeNumbers(true);
  stepSlider.setValueWithoutNotify(1.0f);
  settings.fixedTimeSlider = stepSlider;

  // The launch preview's switch over the slider of how far it looks ahead.
  settings.previewTog = kit.toggle("previewTog", sliders, row(212, kButton), "Path preview");
  kit.label("horizonCaption", sliders, row(276, 36), "Looks ahead", 17.0f, platform::TextAnchor::MiddleLeft);
  settings.horizonValue = kit.label("horizonValue", sliders, row(276, 36), "", 20.0f, platform::TextAnchor::MiddleRight);
  platform::Slider& horizonSlider = kit.slider("horizonSlider", sliders, sliderRow(312));
  // The limits come from SceneSettings, so the slider cannot drift from the range defined there.
  // The starting value of 20 below must stay between them.
  horizonSlider.setMinValue(SceneSettings::kMinPreviewHorizon);
  horizonSlider.setMaxValue(SceneSettings::kMaxPreviewHorizon);
  horizonSlider.setWholeNumbers(true);
  horizonSlider.setValueWithoutNotify(20.0f);
  settings.horizonSlider = horizonSlider;

  // The same 60 units that kSwitchesHeight counts. The rows start at 0, 60, 120, 180 and 240, and
  // the last ends at 296 of 300.
  const float pitch = kButton + 4.0f;
  settings.cleanTog = kit.toggle("cleanTog", switches, row(0, kButton), "Remove bodies beyond the maximum");
  auto& modes = kit.element("cleanGroup", switches, row(pitch, kButton));
  settings.cleanGroup = modes.gameObject().addComponent<platform::ToggleGroup>();
  // The three modes share the row in thirds.
  auto third = [](int i) {
    // The left inset is taken off the width too, so the right edge stays on the boundary of the
    // third. In a 460-unit row the first switch runs from 24 to 153.3 and the second from 159.3 to
    // 306.7. The divisor is a float because i / 3 in whole numbers would give 0 for each of them.
    return Place{{i / 3.0f, 0.5f}, {(i + 1) / 3.0f, 0.5f}, {0, 0.5f}, {i == 0 ? 24.0f : 6.0f, 0}, {i == 0 ? -24.0f : -6.0f, kButton}};
  };
  settings.smallerTog = kit.toggle("smallerTog", &modes.transform(), third(0), "Lightest");
  settings.firstTog = kit.toggle("firstTog", &modes.transform(), third(1), "Oldest");
  settings.lastTog = kit.toggle("lastTog", &modes.transform(), third(2), "Newest");
  settings.gridTog = kit.toggle("gridTog", switches, row(2 * pitch, kButton), "Background grid");
  settings.trailTog = kit.toggle("trailTog", switches, row(3 * pitch, kButton), "Trail of the followed body");
  settings.readoutTog = kit.toggle("readoutTog", switches, row(4 * pitch, kButton), "Conserved quantities");
  // The controls start as the switches do (grid, trail and preview on,
  // clean-up and readout off), so opening the popup the first time re-applies nothing.
  settings.gridTog->setIsOnWithoutNotify(true);
  settings.trailTog->setIsOnWithoutNotify(true);
  settings.previewTog->setIsOnWithoutNotify(true);
  settings.colorByMaxObjects = platform::Gradient(
      {{{0.45f, 0.9f, 0.5f, 1.0f}, 0.0f}, {{1.0f, 0.85f, 0.35f, 1.0f}, 0.6f}, {{1.0f, 0.4f, 0.35f, 1.0f}, 1.0f}}, {});
  // wireInterface gives this button the same toggle command as the one in the top bar.
  parts.closeSettings = &kit.button("closeSettingsButton", root, ui::topRight({6, 6}, {kButton, kButton}), "x", 22.0f);
  // Sliders first, then switches; columnHeights below must keep that order, since the two lists
  // are matched by position.
  fit.columns = {sliders->gameObject().getComponent<platform::RectTransform>(),
                 switches->gameObject().getComponent<platform::RectTransform>()};
  fit.columnTop = kSettingsTitle;
  fit.columnHeights = {kSlidersHeight, kSwitchesHeight};
  // The size with the columns stacked: 520 wide and 64 + 376 + 300 + 12 = 752 tall.
  fit.size = {kSettingsColumnWidth, kSettingsTitle + kSlidersHeight + kSwitchesHeight + 12.0f};
}

}  // namespace

// Builds the whole interface top down and returns plain pointers to the parts that others need;
// they are good only while the scene's objects live. Most buttons do nothing until wireInterface
// binds them. Creation order matters: later siblings are drawn over earlier ones, and the screen
// layout comes last because it collects rectangles made before it.
InterfaceParts buildInterface(platform::Scene& scene, const SceneAssets& assets, platform::Camera* uiCamera) {
  InterfaceParts parts;
  ui::Kit kit(scene, scene.app().resources());

  auto& canvas = kit.canvas("canvas", uiCamera);
  platform::SceneObject& canvasObject = canvas.gameObject();
  platform::Transform* root = &canvasObject.transform();

  // The drag area: full screen, below every control.
  auto& dragRect = kit.element("dragArea", root, ui::fill());
  auto& dragImage = dragRect.gameObject().addComponent<platform::Image>();
  // Fully transparent, yet it must exist: the image is what a press can hit, so without it the
  // drag area would receive nothing.
  dragImage.color = {0.0f, 0.0f, 0.0f, 0.0f};
  dragImage.raycastTarget = true;
  parts.dragArea = &dragRect.gameObject().addComponent<platform::DragArea>();

  // Top bar: time, view, mode, clear, undo, settings, about.
  auto& bar = kit.element("topBar", root, ui::topLeft({kMargin, kMargin}, {900, kButton}));
  platform::Transform* top = &bar.transform();
  // The running left edge in the bar. Each control adds its width and a gap, so pause is at 0,
  // reset at 64, fast forward at 128 and the timeline at 192. Three gaps instead of one set groups
  // apart.
  float x = 0.0f;
  parts.pauseTime = &timeButton(kit, top, "PauseTime", x, "II", parts.pauseMarker);
  x += kButton + kGap;
  parts.resetTime = &timeButton(kit, top, "ResetTime", x, ">", parts.normalMarker);
  x += kButton + kGap;
  parts.nextFastForward = &timeButton(kit, top, "NextFastForward", x, ">>", parts.fastForwardMarker);
  x += kButton + kGap;
  // The recorded last minute, right of the time buttons (the bar's flow keeps it beside them or on the next row).
  // Its handle reaches past the track's ends, so the track keeps clear of the neighbours.
  auto& timelineArea = kit.element("timelineArea", top, ui::topLeft({x, 0}, {kTimelineWidth, kButton}));
  platform::Slider& timeline = kit.slider("timeline", &timelineArea.transform(),
                                          {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * kTimelineInset, 0}});
  timelineArea.gameObject().addComponent<TimelineSlider>().slider = timeline;
  // 192 + 168 + 24 = 384, where the 3D button begins.
  x += kTimelineWidth + kGap * 3;
  parts.toggleViewCameraFullScreen =
      &kit.button("ToggleViewCameraFullScreen", top, ui::topLeft({x, 0}, {kButton, kButton}), "3D", 18.0f);
  x += kButton + kGap;
  auto& modeToggle = kit.element("inputModePanel", top, ui::topLeft({x, 0}, {kButton * 2, kButton}));
  // This button and the next fill the same 112 by 56 area, one on top of the other, and
  // InputModePanel is given both. Each caption names the mode that a press sets.
  parts.setInputModeAsCamera = &kit.button("SetInputModeAsCamera", &modeToggle.transform(), ui::fill(), "Camera", 16.0f);
  parts.setInputModeAsEdit = &kit.button("SetInputModeAsEdit", &modeToggle.transform(), ui::fill(), "Create", 16.0f);
  auto& modePanel = modeToggle.gameObject().addComponent<InputModePanel>();
  modePanel.cameraButton = *parts.setInputModeAsCamera;
  modePanel.editButton = *parts.setInputModeAsEdit;
  x += kButton * 2 + kGap * 3;
  parts.destroyLast = &kit.button("DestroyLast", top, ui::topLeft({x, 0}, {kButton, kButton}), "Undo", 15.0f);
  x += kButton + kGap;
  parts.clearAll = &kit.button("ClearAll", top, ui::topLeft({x, 0}, {kButton, kButton}), "Clear", 15.0f,
                               ui::colors::kDanger);
  x += kButton + kGap * 3;
  parts.toggleSandboxPopup = &kit.button("ToggleSandboxPopup", top, ui::topLeft({x, 0}, {kButton, kButton}), "Saves", 15.0f);
  x += kButton + kGap;
  parts.toggleSettingsPopup =
      &kit.button("ToggleSettingsPopup", top, ui::topLeft({x, 0}, {kButton, kButton}), "\u2699", 30.0f);
  x += kButton + kGap;
  parts.toggleAboutPopup = &kit.button("ToggleAboutPopup", top, ui::topLeft({x, 0}, {kButton, kButton}), "?", 22.0f);
  parts.modeText = &kit.label("modeText", root, ui::topLeft({kMargin, kMargin + kButton + 6}, {420, 24}), "",
                              14.0f, platform::TextAnchor::MiddleLeft, ui::colors::kTextDim);
  auto& timeState = bar.gameObject().addComponent<TimeStateDisplay>();
  // The text that the kit made inside the button, so the display can rewrite the ">>" caption.
  timeState.fastForwardCaption = parts.nextFastForward->gameObject().getComponentInChildren<platform::Text>();
  platform::Image& paused = kit.panel("pausedBanner", root, ui::topLeft({0, 0}, {170, 44}), ui::colors::kAccent);
  // The banner and its label are both kept out of hit testing, so a drag that begins on them still
  // reaches the drag area behind.
  paused.raycastTarget = false;
  kit.label("pausedBannerLabel", &paused.transform(), ui::fill(), "Paused", 24.0f).raycastTarget = false;
  paused.gameObject().setActive(false);
  // Held twice: by the time display here and by the returned parts below.
  timeState.pausedBanner = paused.gameObject();
  parts.pausedBanner = &paused.gameObject();
  platform::Image& hint = kit.panel("noToolHint", root, ui::centre({0, 0}, {320, 50}), ui::colors::kPopup);
  hint.raycastTarget = false;
  kit.label("noToolHintLabel", &hint.transform(), ui::fill(), "Pick a body to create", 22.0f).raycastTarget = false;
  hint.gameObject().setActive(false);
  // wireInterface passes this object on to the controller, which decides when to show it.
  parts.noToolHint = &hint.gameObject();

  // The tool the next drag creates with, under the bar.
  auto& tool = kit.element("currentTool", root, ui::topLeft({kMargin, kMargin + kButton + 6}, {300, 40}));
  // The icon takes the first 40 units; the label starts at 48 and is 48 narrower than its parent,
  // so it ends exactly at the parent's right edge.
  auto& toolIconRect = kit.element("currentToolIcon", &tool.transform(), {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {40, 40}});
  auto& toolIcon = toolIconRect.gameObject().addComponent<platform::Image>();
  toolIcon.preserveAspect = true;
  toolIcon.raycastTarget = false;
  platform::Text& toolLabel = kit.label("currentToolLabel", &tool.transform(), {{0, 0}, {1, 1}, {0, 0.5f}, {48, 0}, {-48, 0}},
                                        "", 18.0f, platform::TextAnchor::MiddleLeft);
  auto& toolDisplay = tool.gameObject().addComponent<CurrentToolDisplay>();
  toolDisplay.label = toolLabel;
  toolDisplay.icon = toolIcon;

  // The counter sits under the 3D thumbnail in the upper right corner.
  auto& counterLabel = kit.label("objectsCounter", root, ui::topRight({kMargin, 0.25f * 720.0f + 8}, {160, 26}), "",
                                 18.0f, platform::TextAnchor::MiddleRight);
  // The label starts 0.25 * 720 + 8 = 188 units down and is 26 tall, so it ends at 214. The frame
  // rate label built further down starts at 216, right below it.
  counterLabel.gameObject().addComponent<ObjectsCounter>().text = counterLabel;

  // Zoom slider on the right edge.
  parts.zoomSlider = &kit.slider("zoomSlider", root, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-kMargin, -20}, {kButton, 260}},
                                 platform::SliderDirection::TopToBottom);
  parts.zoomSlider->setMinValue(0.0f);
  parts.zoomSlider->setMaxValue(1.0f);
  // The listener is added later, in wireInterface, so the controller is not told of this starting
  // value by an event and has to read it from the slider.
  parts.zoomSlider->setValueWithoutNotify(0.2f);

  // The mode panels over the bottom edge; the tool palette is filled in by the palette.
  const Place bottomStrip{{0, 0}, {1, 0}, {0.5f, 0}, {0, kMargin}, {-2 * kMargin, 118}};
  // The tool palette and the camera panel are given the same place at the bottom edge, so they are
  // meant to take turns.
  platform::Image& pencils = kit.panel("pencilsPanel", root, bottomStrip);
  animate(pencils.gameObject(), {{0.0f, -150.0f}, true, 1.0f, 0.25f});
  auto& palette = pencils.gameObject().addComponent<PencilsPanel>();
  buildPalette(kit, &pencils.transform(), palette, assets.data);
  // Linked here and not where the display is built, because the palette does not exist until this
  // point.
  toolDisplay.palette = palette;
  parts.pencilsPanel = &pencils.gameObject();
  platform::Image& camera = kit.panel("cameraPanel", root, bottomStrip);
  animate(camera.gameObject(), {{0.0f, -150.0f}, true, 1.0f, 0.25f});
  kit.label("cameraHint", &camera.transform(), ui::fill(10.0f),
            "Camera: drag to pan - wheel, slider or pinch to zoom - end a drag or right-click on a body to follow it", 17.0f);
  parts.cameraPanel = &camera.gameObject();
  // The manager gets an object of its own, apart from the panels it opens and closes, so a panel
  // being disabled does not disable the manager with it.
  auto& modeManagers = scene.createObject("animatedPanelsManager");
  parts.modePanels = &modeManagers.addComponent<AnimatedPanelsManager>();
  parts.modePanels->disableOnClose = true;

  // The list of bodies on the left.
  platform::Image& listPanel = kit.panel("objectsListPanel", root,
                                         {{0, 0}, {0, 1}, {0, 0.5f}, {kMargin, 22}, {kListWidth, -(2 * kMargin + kButton + 36 + kPaletteHeight + 16)}});
  // The panel around the list is 24 + 56 + 36 + 118 + 16 = 250 shorter than the canvas and moved
  // up by 22. That leaves 103 units free above it and 147 below, clear of the palette, whose top
  // is at 12 + 118 = 130.
  platform::ScrollRect& list = kit.strip("scrollRect", &listPanel.transform(), ui::fill(4.0f), false);
  auto& bodies = list.gameObject().addComponent<ObjectsScrollList>();
  bodies.buttonTemplate = listButtonTemplate(kit.resources());
  bodies.scrollRect = list;
  // Its button, shown where the screen layout puts the list behind it.
  platform::Button& listToggle = kit.button("listToggle", root, ui::topLeft({kMargin, 0}, {140, kButton}),
                                          std::string(ListDrawer::kShowCaption), 16.0f);
  // The drawer sits on the button, not on the list panel, so it does not go away when the panel is
  // hidden.
  auto& drawer = listToggle.gameObject().addComponent<ListDrawer>();
  drawer.panel = listPanel.gameObject();
  drawer.list = bodies;
  drawer.toggle = listToggle;
  // Lets the drawer change the button's caption, which starts as kShowCaption.
  drawer.caption = listToggle.gameObject().getComponentInChildren<platform::Text>();
  listToggle.onClick.addListener(drawer, &ListDrawer::Toggle);
  listToggle.gameObject().setActive(false);

  // Info panel of the followed body, with rename, previous, next and delete.
  // The name is the rename field's target: a full touch target tall.
  platform::Image& info = kit.panel("objectDataPanel", root, ui::bottomRight({kMargin + kButton + kGap, 142}, {340, 128}));
  platform::Transform* infoRoot = &info.transform();
  platform::Text& name = kit.label("objectName", infoRoot, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-20, kButton}}, "", 22.0f,
                                   platform::TextAnchor::MiddleLeft);
  // The text itself has to be hit by presses, because the rename button below is on the same
  // object and has no background of its own.
  name.raycastTarget = true;
  auto& rename = name.gameObject().addComponent<platform::Button>();
  rename.targetGraphic = name;
  // Fills what the name leaves free: it starts 6 above the bottom and is 128 - 62 = 66 tall, so it
  // ends at 72, where the 56-unit name begins.
  platform::Text& data = kit.label("objectData", infoRoot, {{0, 0}, {1, 1}, {0.5f, 0}, {0, 6}, {-20, -(kButton + 6)}}, "", 15.0f,
                                   platform::TextAnchor::UpperLeft, ui::colors::kTextDim);
  // Kept on a separate object, so the controller goes on working while the panel it shows and
  // hides is inactive.
  auto& panel = scene.createObject("objectDataPanelController").addComponent<ObjectDataPanel>();
  panel.objectDataPanel = info.gameObject();
  panel.objectName = name;
  panel.objectData = data;
  auto& field = name.gameObject().addComponent<TextField>();
  field.guiText = name;
  // The field starts switched off and the name is plain text; a press on the name calls
  // ToggleInput through the listener below.
  field.setEnabled(false);
  rename.onClick.addListener(field, &TextField::ToggleInput);
  parts.renameField = &field;

  // Stands above the next arrow in the column right of the panel: the arrow spans 142 to 192 and
  // this button starts at 198.
  parts.destroyFollowed = &kit.button("deleteSelectedButton", root, ui::bottomRight({kMargin, 142 + 56}, {kButton, kButton}),
                                      "Del", 15.0f, ui::colors::kDanger);
  // The same control is kept twice, as a button for binding its command and as an object for
  // showing and hiding it.
  parts.deleteSelectedButton = &parts.destroyFollowed->gameObject();
  parts.selectNextObject = &kit.button("rightArrow", root, ui::bottomRight({kMargin, 142}, {kButton, 50}), ">", 22.0f);
  parts.rightArrow = &parts.selectNextObject->gameObject();
  // Left of the info panel: 12 + 56 + 8 + 340 + 8 = 424 units from the right edge. Changing the
  // panel's width of 340 means changing it here too.
  parts.selectPreviousObject = &kit.button("leftArrow", root, ui::bottomRight({kMargin + kButton + kGap + 340 + kGap, 142},
                                                                               {kButton, 50}), "<", 22.0f);
  parts.leftArrow = &parts.selectPreviousObject->gameObject();

  // Popups, on a canvas of their own drawn over everything else (an opened mode
  // panel moves to the top of its siblings, so on the main canvas it would
  // cover a popup), behind them a shade that takes every other press.
  auto& popupCanvas = kit.canvas("popupCanvas", uiCamera, 10);
  platform::Transform* popupRoot = &popupCanvas.transform();
  // The negative margin makes the shade 4 units larger than the canvas on each side, so no bright
  // line is left at the screen's edge.
  platform::Image& shadeImage = kit.panel("modalShade", popupRoot, ui::fill(-4.0f), {0.0f, 0.0f, 0.0f, 0.45f});
  shadeImage.texture = kit.white();
  auto& shade = shadeImage.gameObject().addComponent<ModalShade>();
  shade.shade = shadeImage;
  // The frame carries place and size, and the popup fills it. The screen layout works on the frame
  // while the animator is on the popup inside, so the two do not write to the same rectangle.
  auto& settingsFrame = kit.element("settingsFrame", popupRoot, ui::centre({0, 0}, {560, 440}));
  platform::Image& settings = kit.panel("settingsPopUp", &settingsFrame.transform(), ui::fill(), ui::colors::kPopup);
  ScreenLayout::Popup settingsFit;
  settingsFit.frame = settingsFrame;
  animate(settings.gameObject(), {{0.0f, 0.0f}, true, 0.92f, 0.2f});
  kit.label("settingsTitle", &settings.transform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-24, 34}}, "Settings", 24.0f);
  // Adds to settingsFit, which already has its frame. The finished value is copied into the
  // layout's list of popups at the end, so later changes to this variable would have no effect.
  buildSettings(kit, settings, parts, settingsFit);
  parts.settingsPopUp = &settings.gameObject();
  // A manager apart from the one for the mode panels, so opening the settings does not count as
  // switching modes.
  auto& settingsManager = scene.createObject("settingsAnimatedPanelManager");
  parts.settingsPanels = &settingsManager.addComponent<AnimatedPanelsManager>();
  parts.settingsPanels->disableOnClose = true;
  // Hidden only after its contents are complete.
  settings.gameObject().setActive(false);

  // Tall enough for the help and the maps' credits at full width.
  const platform::Vec2 aboutSize{600, 460};
  // The same aboutSize goes to the screen layout below, so the built size and the fitted size
  // agree.
  auto& aboutFrame = kit.element("aboutFrame", popupRoot, ui::centre({0, 0}, aboutSize));
  platform::Image& about = kit.panel("aboutPopUp", &aboutFrame.transform(), ui::fill(), ui::colors::kPopup);
  platform::Transform* aboutRoot = &about.transform();
  kit.label("aboutTitle", aboutRoot, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-24, 34}}, "Accretion", 26.0f);
  // Decides between the two closing paragraphs: credits are shown when those maps are in use,
  // otherwise the note on how to get them.
  const bool realMaps = kit.resources().surfaceMapSource() == "stellarium-data";
  platform::Text& help = kit.label(
      "aboutText", aboutRoot, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 10}, {-48, -140}},
      std::string("Pick a body in the palette, then drag on space to throw it: the arrow is its starting velocity.\n"
                  "Bodies of mass 50 or more pull every other body; bodies that touch merge.\n"
                  "Right-click a body, or end a camera drag on it, to follow it; drag in camera mode to pan; wheel, "
                  "slider or pinch to zoom.\n"
                  "3D shows the orbit view: drag sideways to turn it. Delete undoes the last creation; Escape closes what is open, else quits.\n\n") +
          std::string(realMaps ? kRealMapCredits : kProceduralMapsNote),
      16.0f, platform::TextAnchor::UpperLeft);
  // The text area is 600 - 48 = 552 wide and the credits are a single line without breaks, so it
  // must wrap. The layout also receives this text as the popup's wrapped part.
  help.setWrap(true);
  parts.goToInfoUrl = &kit.button("GoToInfoUrl", aboutRoot, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 16}, {260, kButton}},
                                  "Learn about accretion", 16.0f, ui::colors::kAccent);
  parts.closeAbout = &kit.button("closeAboutButton", aboutRoot, ui::topRight({6, 6}, {kButton, kButton}), "x", 22.0f);
  parts.aboutPopUp = &about.gameObject();
  about.gameObject().setActive(false);
  const SandboxPopUpParts sandbox = buildSandboxPopUp(kit, popupRoot);
  parts.sandboxPopUp = &sandbox.popup->gameObject();
  // Bound here and not in wireInterface because it needs just the popup, neither the controller
  // nor the clock.
  parts.toggleSandboxPopup->onClick.addListener(*sandbox.popup, &SandboxPopUp::Toggle);
  // Filled in after all three popups exist. A new popup must be added here, or the shade will not
  // know of it, and to the layout's list below to be fitted.
  shade.popups = {settings.gameObject(), about.gameObject(), sandbox.popup->gameObject()};

  // Frame rate and the start and quit reports.
  platform::Text& fps = kit.label("fpsLabel", root, ui::topRight({kMargin, 0.25f * 720.0f + 36}, {160, 22}), "", 14.0f,
                                  platform::TextAnchor::MiddleRight, ui::colors::kTextDim);
  auto& fpsCounter = fps.gameObject().addComponent<UIFPS>();
  fpsCounter.textUI = fps;
  // Red at the low end, yellow halfway, green at the top: the reverse of the gradient for the
  // number of bodies, where a high value is the costly one.
  fpsCounter.colors = platform::Gradient(
      {{{1.0f, 0.35f, 0.3f, 1.0f}, 0.0f}, {{1.0f, 0.85f, 0.35f, 1.0f}, 0.5f}, {{0.5f, 0.95f, 0.6f, 1.0f}, 1.0f}}, {});
  scene.createObject("analyticsIntegration").addComponent<AnalyticsIntegration>();

  // The readout of conserved quantities, a small panel over the world that
  // takes no presses: captions on the left, values right-aligned.
  platform::Image& readoutPanel =
      kit.panel("conservedReadout", root, ui::bottomLeft({kMargin + kListWidth + kGap, 142}, {210, 88}));
  readoutPanel.raycastTarget = false;
  const Place readoutColumn{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -12}};
  // Captions and values share one rectangle, text size and vertical alignment, so four lines of
  // values stand beside their four captions. Changing one side alone would put the rows out of
  // step.
  platform::Text& readoutCaptions = kit.label("conservedCaptions", &readoutPanel.transform(), readoutColumn,
                                              "Momentum\n  drift\nEnergy\n  drift", 14.0f,
                                              platform::TextAnchor::MiddleLeft, ui::colors::kTextDim);
  platform::Text& readoutValues = kit.label("conservedValues", &readoutPanel.transform(), readoutColumn, "", 14.0f,
                                            platform::TextAnchor::MiddleRight);
  readoutCaptions.raycastTarget = false;
  readoutValues.raycastTarget = false;
  // An object of its own again: the panel is switched off below, and the controller must stay
  // active to switch it on.
  auto& readout = scene.createObject("conservedReadoutController").addComponent<ConservedReadout>();
  readout.panel = readoutPanel.gameObject();
  readout.values = readoutValues;
  readoutPanel.gameObject().setActive(false);

  // Everything above, fitted to the screen (and re-fitted when it changes).
  auto& layout = canvasObject.addComponent<ScreenLayout>();
  layout.canvas = canvas;
  layout.bar = bar;
  // Takes the bar's direct children in creation order, from pause to about: eleven entries, with
  // the timeline area and the mode panel counted as one each. Markers and captions are deeper down
  // and are not included, so a control added to the bar joins the flow by itself.
  for (platform::Transform* button : top->children()) {
    if (auto* rect = button->gameObject().getComponent<platform::RectTransform>()) layout.barButtons.push_back(rect);
  }
  layout.modeText = parts.modeText->rectTransform();
  layout.currentTool = tool;
  layout.pausedBanner = paused.rectTransform();
  layout.counter = counterLabel.rectTransform();
  layout.fps = fps.rectTransform();
  layout.conservedReadout = readoutPanel.rectTransform();
  layout.list = listPanel.rectTransform();
  layout.listDrawer = drawer;
  layout.listToggle = listToggle.gameObject().getComponent<platform::RectTransform>();
  layout.info = info.rectTransform();
  layout.deleteButton = parts.deleteSelectedButton->getComponent<platform::RectTransform>();
  layout.previousButton = parts.leftArrow->getComponent<platform::RectTransform>();
  layout.nextButton = parts.rightArrow->getComponent<platform::RectTransform>();
  layout.zoomSlider = parts.zoomSlider->gameObject().getComponent<platform::RectTransform>();
  // Both panels are passed because they share the bottom edge and have to be fitted alike.
  layout.bottomPanels = {pencils.rectTransform(), camera.rectTransform()};
  layout.popupCanvas = popupCanvas;
  ScreenLayout::Popup aboutFit;
  aboutFit.frame = aboutFrame;
  aboutFit.size = aboutSize;
  aboutFit.wrapped = help;
  // Copies of the three fits, so settingsFit and aboutFit must be complete by this line.
  layout.popups = {settingsFit, aboutFit, sandbox.fit};
  // The layout still lacks its controller, which wireInterface sets through this pointer.
  parts.layout = &layout;
  return parts;
}

namespace {

// Every listener below is bound to its target's handle (UiEvent's object
// form): a control pressed after its target is destroyed does nothing.
template <class Target>
struct CommandBinding {
  // A pointer to member: it names a field of InterfaceParts, not a button, so the tables can be
  // constants and serve for whichever interface is passed in.
  platform::Button* InterfaceParts::*button;
  void (Target::*command)();
};

// Takes the table as a reference to an array, so its length is deduced and a row can be added
// without keeping a count. Table and target must agree on the type, which the compiler checks.
template <class Target, size_t N>
void bindCommands(const InterfaceParts& parts, Target& target, const CommandBinding<Target> (&table)[N]) {
  for (const CommandBinding<Target>& binding : table) {
    // A field left null is passed over, so an interface without one of the buttons can still be
    // wired.
    if (platform::Button* button = parts.*binding.button) button->onClick.addListener(target, binding.command);
  }
}

// The commands that go to the clock; those for the controller are in the next table.
constexpr CommandBinding<TimeControl> kTimeCommands[] = {
    {&InterfaceParts::pauseTime, &TimeControl::PauseTime},
    {&InterfaceParts::resetTime, &TimeControl::ResetTime},
    {&InterfaceParts::nextFastForward, &TimeControl::NextFastForward},
};

// Openers and close buttons share one toggle command, so a close button works by being reachable
// only while its popup is open. The button for the saves is absent because buildInterface binds
// it.
constexpr CommandBinding<InputInterface> kControllerCommands[] = {
    {&InterfaceParts::toggleSettingsPopup, &InputInterface::ToggleSettingsPopup},
    {&InterfaceParts::closeSettings, &InputInterface::ToggleSettingsPopup},
    {&InterfaceParts::closeAbout, &InputInterface::ToggleAboutPopup},
    {&InterfaceParts::toggleAboutPopup, &InputInterface::ToggleAboutPopup},
    {&InterfaceParts::goToInfoUrl, &InputInterface::GoToInfoUrl},
    {&InterfaceParts::clearAll, &InputInterface::ClearAll},
    {&InterfaceParts::destroyLast, &InputInterface::DestroyLast},
    {&InterfaceParts::toggleViewCameraFullScreen, &InputInterface::ToggleViewCameraFullScreen},
    {&InterfaceParts::setInputModeAsEdit, &InputInterface::SetInputModeAsEdit},
    {&InterfaceParts::setInputModeAsCamera, &InputInterface::SetInputModeAsCamera},
    {&InterfaceParts::destroyFollowed, &InputInterface::DestroyFollowed},
    {&InterfaceParts::selectPreviousObject, &InputInterface::SelectPreviousObject},
    {&InterfaceParts::selectNextObject, &InputInterface::SelectNextObject},
};

using DragEvent = platform::UiEvent<const platform::PointerEventData&>;
// Pairs each event of the drag area with its handler, so the three phases of a drag pass through
// the same button test in wireInterface.
constexpr std::pair<DragEvent platform::DragArea::*, void (InputInterface::*)(const platform::PointerEventData&)>
    kDragHandlers[] = {
        {&platform::DragArea::beginDrag, &InputInterface::HandleOnBeginDrag},
        {&platform::DragArea::drag, &InputInterface::HandleOnDrag},
        {&platform::DragArea::endDrag, &InputInterface::HandleOnEndDrag},
};

}  // namespace

// The second half of the setup, run on the parts that buildInterface returned. It adds listeners
// and does not replace earlier ones, so it should run once for each interface.
void wireInterface(const InterfaceParts& parts, InputInterface& controller, TimeControl& time) {
  bindCommands(parts, time, kTimeCommands);
  bindCommands(parts, controller, kControllerCommands);
  controller.noToolHint = parts.noToolHint;
  // Completes the layout, which was built before a controller was at hand.
  if (parts.layout) parts.layout->controller = controller;
  if (platform::Slider* zoom = parts.zoomSlider) {
    // The new value is dropped on purpose: OnZoomChanged takes no argument.
    zoom->onValueChanged.addListener(controller, [](InputInterface& live, float) { live.OnZoomChanged(); });
  }
  if (platform::DragArea* area = parts.dragArea) {
    // Only the primary pointer draws spawn vectors and pans; the secondary
    // button pans through the input manager's right-button events.
    for (const auto& [event, handler] : kDragHandlers) {
      // Copied by name: clang 14 cannot capture a structured binding.
      (area->*event).addListener(controller,
                                 [handler = handler](InputInterface& live, const platform::PointerEventData& data) {
        // The handler is a pointer to member and is called on the live controller that the event
        // passes in, not on a captured reference, which could outlast its object. Begin, drag and
        // end are tested alike, so a drag with another button is left out from start to finish.
        if (data.button == 0) (live.*handler)(data);
      });
    }
  }
}

}  // namespace accretion
