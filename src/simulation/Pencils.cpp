// Tool names and the single-body tool masses.
#include "simulation/Pencils.hpp"

#include <array>
#include <string_view>

namespace accretion {

std::string pencilName(Pencils pencil) {
  static constexpr std::array<std::string_view, 36> kNames = {
      "None",      "RandomSystem", "Asteroid", "Dwarf",    "Rocky",     "Gas",           "Brown",
      "Red",       "Yellow",       "Blue",     "Black",    "AsteroidField", "BinarySystem1", "BinarySystem2",
      "BinarySystem3", "Mercury",  "Venus",    "Earth",    "Mars",      "Jupiter",       "Saturn",
      "Uranus",    "Neptune",      "Moon",     "Io",       "Europa",    "Ganymede",      "Callisto",
      "Enceladus", "Tethys",       "Dione",    "Rhea",     "Titan",     "Iapetus",       "Ceres",
      "Pluto",
  };
  const int index = static_cast<int>(pencil) + 1;
  if (index < 0 || index >= static_cast<int>(kNames.size())) return std::to_string(static_cast<int>(pencil));
  return std::string(kNames[static_cast<size_t>(index)]);
}

std::optional<float> pencilStartMass(Pencils pencil) {
  switch (pencil) {
    case Pencils::Asteroid: return 40.0f;
    case Pencils::Dwarf: return 60.0f;
    case Pencils::Rocky: return 250.0f;
    case Pencils::Gas: return 2500.0f;
    case Pencils::Brown: return 5000.0f;
    case Pencils::Red: return 7500.0f;
    case Pencils::Yellow: return 9000.0f;
    case Pencils::Blue: return 30000.0f;
    case Pencils::Black: return 50000.0f;
    default: return std::nullopt;
  }
}

}  // namespace accretion
