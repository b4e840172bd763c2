// Tool names and the single-body tool masses, read from the tools' table.
#include "simulation/Pencils.hpp"

#include "simulation/PencilsTable.hpp"

namespace accretion {

std::string pencilName(Pencils pencil) {
  if (pencil == Pencils::None) return "None";
  if (const PencilRow* row = pencilRow(pencil)) return std::string(row->name);
  return std::to_string(static_cast<int>(pencil));
}

std::optional<float> pencilStartMass(Pencils pencil) {
  const PencilRow* row = pencilRow(pencil);
  if (!row || row->creator != PencilCreator::SingleBody) return std::nullopt;
  return row->startMass;
}

}  // namespace accretion
