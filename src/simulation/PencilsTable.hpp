// The one table of the creation tools and the palette's sub-menu openers:
// for each, its Pencils value, its palette button (object name, strip,
// caption, icon) and what a drag release creates with it (a single body of
// the tool's mass, a preset system or a named body of the catalogue).
//
// The tool switch of the registry, the catalogue's creators, the palette's
// menus and bindings, the reported tool names and the icons all read this
// table. A new named body is one row here (with the next free Pencils value),
// its record in assets/data/solarSystem.json and its look.
#pragma once

#include "platform/math/Math.hpp"
#include "simulation/Pencils.hpp"

#include <span>
#include <string_view>
#include <vector>

namespace accretion {

// The palette's strips: the main one and the three sub-menus.
enum class PaletteStrip { Main, Stars, Presets, SolarSystem };

// What releasing a drag makes with the tool.
enum class PencilCreator {
  None,          // a sub-menu opener, no tool
  SingleBody,    // one body of the registry's startMass, which choosing the tool sets to the row's
  RandomSystem,  // a random proto-system
  AsteroidField,
  BinarySystem,  // the binary preset of index `preset`
  Catalogue,     // the named body of record `record`
};

// The extra dress a named body gets after its surface.
enum class CatalogueExtras { None, Atmosphere, Rings };

// One sphere of a palette icon, looks named as the resources name them.
struct PencilIconPart {
  std::string_view look;      // a procedural look ("star/yellow")...
  std::string_view material;  // ...or the main texture of a material ("SolarSystem/Materials/Earth")
  float radius = 0.62f;       // of the icon's half size
  platform::Vec2 centre{0.0f};
  bool luminous = false;      // a star: no shading, a glow
  platform::Color glow{1.0f, 0.8f, 0.4f, 1.0f};
  std::string_view ring;      // procedural look of a ring around it
  platform::Color ringTint{1.0f};
  bool rough = false;         // an irregular outline
};

struct PencilRow {
  Pencils pencil = Pencils::None;  // None for an opener
  std::string_view name;           // the tool as reported ("BinarySystem2")
  PaletteStrip strip = PaletteStrip::Main;
  std::string_view button;         // the palette button's object
  std::string_view caption;
  PencilCreator creator = PencilCreator::None;
  float startMass = 0.0f;          // SingleBody
  int preset = 0;                  // BinarySystem
  std::string_view record;         // Catalogue: the record's key ("ceresData")
  CatalogueExtras extras = CatalogueExtras::None;
  PaletteStrip opens = PaletteStrip::Main;  // an opener's sub-menu
  // Drawn in order; a named body's icon is drawn from its record instead.
  std::vector<PencilIconPart> icon;

  bool isOpener() const { return creator == PencilCreator::None; }
};

// Every row, each strip's entries in the order its group lists them.
std::span<const PencilRow> pencilsTable();
// The tool's row; nullptr for None, an opener's value and values outside the table.
const PencilRow* pencilRow(Pencils pencil);

}  // namespace accretion
