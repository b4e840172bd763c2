// Marks a cloud shell as a body's atmosphere, so that a merger can find and
// remove it, and keeps the resource path of its material so that the shell can
// be made again.
#pragma once

#include "platform/core/Component.hpp"

#include <string>

namespace accretion {

class AtmosphereController final : public platform::Component {
  ACCRETION_COMPONENT(AtmosphereController)

 public:
  std::string materialPath;
};

}  // namespace accretion
