// Whole-cell following of the camera.
#include "appearance/GridAnchor.hpp"

#include <cmath>

namespace accretion {

// Moves its object to the multiple of the cell size nearest the followed transform on x and z,
// keeping y: with cell 10, a target at x 26 puts it at 30.
void GridAnchor::onUpdate() {
  platform::Transform* target = followed.get();
  if (!target || cell <= 0.0f) return;
  const platform::Vec3 at = target->position();
  const platform::Vec3 here = transform().position();
  const platform::Vec3 snapped{std::round(at.x / cell) * cell, here.y, std::round(at.z / cell) * cell};
  if (snapped != here) transform().setPosition(snapped);
}

}  // namespace accretion
