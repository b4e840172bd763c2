// The rows of the creation tools and the palette's openers.
#include "simulation/PencilsTable.hpp"

namespace accretion {

namespace {

using platform::Color;
using platform::Vec2;

// These glows are shared between icons: the yellow one appears on the small system, the Stars
// opener, the yellow star and two binary presets, so changing it changes all of them.
constexpr Color kYellowGlow{1.0f, 0.85f, 0.45f, 1.0f};
constexpr Color kRedGlow{1.0f, 0.45f, 0.3f, 1.0f};
constexpr Color kBrownGlow{0.85f, 0.45f, 0.25f, 0.8f};
constexpr Color kBlueGlow{0.6f, 0.75f, 1.0f, 1.0f};

// Base for the other part builders, which call it and then set their own fields. The look is kept
// as a view, not a copy, so pass a string literal or other text that outlives the table.
PencilIconPart planet(std::string_view look, float radius = 0.62f, Vec2 centre = {0.0f, 0.0f}) {
  PencilIconPart part;
  part.look = look;
  part.radius = radius;
  part.centre = centre;
  return part;
}

// Replaces the struct's default glow, which would otherwise be used as soon as the part is
// luminous.
PencilIconPart star(std::string_view look, Color glow, float radius = 0.5f, Vec2 centre = {0.0f, 0.0f}) {
  PencilIconPart part = planet(look, radius, centre);
  part.luminous = true;
  part.glow = glow;
  return part;
}

// Takes no centre, so a ringed body sits in the middle of its icon. The tint carries its own
// alpha, such as 0.85 for the gas giant's ring.
PencilIconPart ringed(std::string_view look, std::string_view ring, Color tint, float radius = 0.4f) {
  PencilIconPart part = planet(look, radius);
  part.ring = ring;
  part.ringTint = tint;
  return part;
}

// Neither argument has a default, because the asteroid field places four rocks of different sizes
// while the single asteroid uses one at the centre.
PencilIconPart rock(float radius, Vec2 centre) {
  PencilIconPart part = planet("rock/grey", radius, centre);
  part.rough = true;
  return part;
}

// A small system: a star with three planets.
std::vector<PencilIconPart> systemIcon() {
  // The star comes first because parts are drawn in list order.
  return {star("star/yellow", kYellowGlow, 0.3f), planet("temperate", 0.14f, {0.62f, 0.25f}),
          planet("desert", 0.11f, {-0.55f, -0.45f}), planet("ice", 0.09f, {0.1f, -0.7f})};
}

// Sets only what every kind of row shares. The start mass, preset, record, extras and opened strip
// keep their struct defaults until a more specific builder overwrites them.
PencilRow tool(Pencils pencil, std::string_view name, PaletteStrip strip, std::string_view button,
               std::string_view caption, PencilCreator creator, std::vector<PencilIconPart> icon) {
  PencilRow row;
  row.pencil = pencil;
  row.name = name;
  row.strip = strip;
  row.button = button;
  row.caption = caption;
  row.creator = creator;
  row.icon = std::move(icon);
  return row;
}

// The creator None is what makes isOpener() true. The row carries no tool value and no reported
// name, and openers can only stand on the main strip.
PencilRow opener(std::string_view button, std::string_view caption, PaletteStrip opens,
                 std::vector<PencilIconPart> icon) {
  PencilRow row = tool(Pencils::None, {}, PaletteStrip::Main, button, caption, PencilCreator::None, std::move(icon));
  row.opens = opens;
  return row;
}

// SingleBody and the mass belong together: pencilStartMass() returns the mass only for rows with
// this creator, so Rocky gives 250 while a row made by plain tool() gives nothing.
PencilRow body(Pencils pencil, std::string_view name, PaletteStrip strip, std::string_view button,
               std::string_view caption, float startMass, std::vector<PencilIconPart> icon) {
  PencilRow row = tool(pencil, name, strip, button, caption, PencilCreator::SingleBody, std::move(icon));
  row.startMass = startMass;
  return row;
}

// The preset index counts from 0 while the names count from 1, so BinarySystem2 passes 1.
PencilRow binary(Pencils pencil, std::string_view name, std::string_view button, std::string_view caption,
                 int preset, std::vector<PencilIconPart> icon) {
  PencilRow row = tool(pencil, name, PaletteStrip::Presets, button, caption, PencilCreator::BinarySystem,
                       std::move(icon));
  row.preset = preset;
  return row;
}

// A named body: shown under its own name, its icon drawn from its record.
PencilRow named(Pencils pencil, std::string_view name, std::string_view button, std::string_view record,
                CatalogueExtras extras = CatalogueExtras::None) {
  // The name goes in twice, as reported name and as caption, so renaming a body changes both. The
  // icon list stays empty.
  PencilRow row = tool(pencil, name, PaletteStrip::SolarSystem, button, name, PencilCreator::Catalogue, {});
  row.record = record;
  row.extras = extras;
  return row;
}

// Row order matters within a strip but need not follow the enumerators, since lookup compares
// values: Ceres (33) stands between Mars (17) and Jupiter (18). With the enums opened below, a
// bare None here would mean CatalogueExtras::None.
std::vector<PencilRow> makeTable() {
  using enum PaletteStrip;
  using enum CatalogueExtras;
  return {
      opener("solarSystemOptionsButton", "Solar system", SolarSystem, {[] {
               // Uses a material instead of a procedural look, which planet() cannot set, so the
               // part is filled in by a lambda called on the spot. Its radius stays at the
               // struct's 0.62.
               PencilIconPart earth;
               earth.material = "SolarSystem/Materials/Earth";
               return earth;
             }()}),
      opener("preconfsOptionsButton", "Systems", Presets, systemIcon()),
      body(Pencils::Asteroid, "Asteroid", Main, "asteroidButton", "Asteroid", 40.0f, {rock(0.55f, {0.0f, 0.0f})}),
      body(Pencils::Dwarf, "Dwarf", Main, "dwarfPlanetButton", "Dwarf", 60.0f, {planet("rock/cratered", 0.5f)}),
      body(Pencils::Rocky, "Rocky", Main, "rockyPlanetButton", "Rocky", 250.0f, {planet("temperate")}),
      body(Pencils::Gas, "Gas", Main, "gasPlanetButton", "Gas giant", 2500.0f,
           {ringed("gas/tan", "ring/dusty", {0.95f, 0.88f, 0.72f, 0.85f})}),
      opener("starOptionsButton", "Stars", Stars, {star("star/yellow", kYellowGlow)}),
      body(Pencils::Black, "Black", Main, "blackHoleButton", "Black hole", 50000.0f, {[] {
             // ringed() leaves the part shaded, so the luminous flag and the glow are added
             // afterwards.
             PencilIconPart hole = ringed("blackhole", "ring/dusty", {1.0f, 0.72f, 0.42f, 1.0f}, 0.34f);
             hole.luminous = true;
             hole.glow = {0.7f, 0.45f, 1.0f, 0.6f};
             return hole;
           }()}),

      body(Pencils::Brown, "Brown", Stars, "brownStarButton", "Brown dwarf", 5000.0f, {star("star/brown", kBrownGlow)}),
      body(Pencils::Red, "Red", Stars, "redStarButton", "Red dwarf", 7500.0f, {star("star/red", kRedGlow)}),
      body(Pencils::Yellow, "Yellow", Stars, "yellowStarButton", "Yellow star", 9000.0f,
           {star("star/yellow", kYellowGlow)}),
      body(Pencils::Blue, "Blue", Stars, "blueStarButton", "Blue giant", 30000.0f, {star("star/blue", kBlueGlow)}),

      tool(Pencils::RandomSystem, "RandomSystem", Presets, "protoSystemButton", "Proto-system",
           PencilCreator::RandomSystem, systemIcon()),
      tool(Pencils::AsteroidField, "AsteroidField", Presets, "asteroidFieldButton", "Asteroid field",
           PencilCreator::AsteroidField,
           {rock(0.22f, {-0.45f, 0.35f}), rock(0.3f, {0.3f, 0.2f}), rock(0.18f, {-0.2f, -0.45f}),
            rock(0.2f, {0.5f, -0.5f})}),
      binary(Pencils::BinarySystem1, "BinarySystem1", "binaryStar1Button", "Twin suns", 0,
             {star("star/yellow", kYellowGlow, 0.3f, {-0.4f, 0.1f}), star("star/yellow", kYellowGlow, 0.3f, {0.4f, -0.1f})}),
      binary(Pencils::BinarySystem2, "BinarySystem2", "binaryStar2Button", "Yellow + red", 1,
             {star("star/yellow", kYellowGlow, 0.34f, {-0.38f, 0.1f}), star("star/red", kRedGlow, 0.26f, {0.45f, -0.15f})}),
      binary(Pencils::BinarySystem3, "BinarySystem3", "binaryStar3Button", "Blue + brown", 2,
             {star("star/blue", kBlueGlow, 0.4f, {-0.3f, 0.1f}), star("star/brown", kBrownGlow, 0.2f, {0.55f, -0.2f})}),

      named(Pencils::Mercury, "Mercury", "mercuryButton", "mercuryData"),
      named(Pencils::Venus, "Venus", "venusButton", "venusData"),
      named(Pencils::Earth, "Earth", "earthButton", "earthData", Atmosphere),
      named(Pencils::Mars, "Mars", "marsButton", "marsData"),
      named(Pencils::Ceres, "Ceres", "ceresButton", "ceresData"),
      named(Pencils::Jupiter, "Jupiter", "jupiterButton", "jupiterData", Rings),
      named(Pencils::Saturn, "Saturn", "saturnButton", "saturnData", Rings),
      named(Pencils::Uranus, "Uranus", "uranusButton", "uranusData", Rings),
      named(Pencils::Neptune, "Neptune", "neptuneButton", "neptuneData", Rings),
      named(Pencils::Pluto, "Pluto", "plutoButton", "plutoData"),
      named(Pencils::Moon, "Moon", "moonButton", "moonData"),
      named(Pencils::Io, "Io", "ioButton", "ioData"),
      named(Pencils::Europa, "Europa", "europaButton", "europaData"),
      named(Pencils::Ganymede, "Ganymede", "ganymedeButton", "ganymedeData"),
      named(Pencils::Callisto, "Callisto", "callistoButton", "callistoData"),
      named(Pencils::Enceladus, "Enceladus", "enceladusButton", "enceladusData"),
      named(Pencils::Tethys, "Tethys", "tethysButton", "tethysData"),
      named(Pencils::Dione, "Dione", "dioneButton", "dioneData"),
      named(Pencils::Rhea, "Rhea", "rheaButton", "rheaData"),
      named(Pencils::Titan, "Titan", "titanButton", "titanData"),
      named(Pencils::Iapetus, "Iapetus", "iapetusButton", "iapetusData"),
  };
}

}  // namespace

// The span looks into a vector that lives until the program ends and is never changed after it is
// built, so callers may keep the span or pointers to its rows.
std::span<const PencilRow> pencilsTable() {
  // Built on the first call, and only once even if several threads arrive together. Code that runs
  // during static initialisation can therefore use the table too.
  static const std::vector<PencilRow> kTable = makeTable();
  return kTable;
}

const PencilRow* pencilRow(Pencils pencil) {
  // Openers also carry None, so without this test the scan would return the first opener as if it
  // were a tool's row.
  if (pencil == Pencils::None) return nullptr;
  for (const PencilRow& row : pencilsTable()) {
    // The loop variable must stay a reference: the address returned is that of the stored row, not
    // of a local copy. If two rows shared a value, the first would win.
    if (row.pencil == pencil) return &row;
  }
  return nullptr;
}

}  // namespace accretion
