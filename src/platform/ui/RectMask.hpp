// Clips drawing and pointer hits below its object to the object's rectangle.
//
// Typically a scroll view's viewport. Nested masks intersect.
#pragma once

#include "platform/core/Component.hpp"

namespace platform {

class RectMask final : public Component {
  ACCRETION_COMPONENT(RectMask)
};

}  // namespace platform
