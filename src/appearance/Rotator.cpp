// Steady spin.
#include "appearance/Rotator.hpp"

#include "platform/Application.hpp"
#include "platform/core/Transform.hpp"

namespace accretion {

// Scales the turn by the frame's time step, so frame rate does not change the spin.
void Rotator::onUpdate() { transform().rotate(platform::kUp, speed * app().time().deltaTime(), platform::Space::Self); }

}  // namespace accretion
