// The creation tools, from None (-1) to Pluto (34). What each one does, and
// its palette button, is its row in PencilsTable.hpp; the enumerators name
// the tools that code refers to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace accretion {

enum class Pencils : int32_t {
  None = -1,
  RandomSystem = 0,
  Asteroid = 1,
  Dwarf = 2,
  Rocky = 3,
  Gas = 4,
  Brown = 5,
  Red = 6,
  Yellow = 7,
  Blue = 8,
  Black = 9,
  AsteroidField = 10,
  BinarySystem1 = 11,
  BinarySystem2 = 12,
  BinarySystem3 = 13,
  Mercury = 14,
  Venus = 15,
  Earth = 16,
  Mars = 17,
  Jupiter = 18,
  Saturn = 19,
  Uranus = 20,
  Neptune = 21,
  Moon = 22,
  Io = 23,
  Europa = 24,
  Ganymede = 25,
  Callisto = 26,
  Enceladus = 27,
  Tethys = 28,
  Dione = 29,
  Rhea = 30,
  Titan = 31,
  Iapetus = 32,
  Ceres = 33,
  Pluto = 34,
};

// The enumerator's name ("Rocky", "BinarySystem2", "None"); the number for values outside the list.
std::string pencilName(Pencils pencil);
// The mass a single-body tool sets on selection; nothing for the other tools.
std::optional<float> pencilStartMass(Pencils pencil);

}  // namespace accretion
