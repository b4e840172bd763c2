// Grid camera zoom.
#include "appearance/GridCamera.hpp"

namespace accretion {

void GridCamera::onUpdate() {
  if (mainCamera && thisCamera) thisCamera->orthographicSize = mainCamera->orthographicSize;
}

}  // namespace accretion
