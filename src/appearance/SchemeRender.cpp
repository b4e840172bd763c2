// Fixed world orientation of map icons.
#include "appearance/SchemeRender.hpp"

#include "platform/core/Transform.hpp"

namespace accretion {

void SchemeRender::onStart() { fixedRotation = platform::eulerToQuat(eulerRotation); }

void SchemeRender::onAfterUpdate() { transform().setRotation(fixedRotation); }

}  // namespace accretion
