// Marks a cloud shell as a body's atmosphere, so that a merger can find and
// remove it.
#pragma once

#include "platform/core/Component.hpp"

namespace accretion {

class AtmosphereController final : public platform::Component {
  ACCRETION_COMPONENT(AtmosphereController)
};

}  // namespace accretion
