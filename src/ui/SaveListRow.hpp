// One row of the Open list of the sandbox popup: a button with the save's
// name above its date and body count.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace accretion {

class SaveListRow final : public platform::Component {
  ACCRETION_COMPONENT(SaveListRow)

 public:
  platform::Ref<platform::Button> button;
  platform::Ref<platform::Text> name;
  platform::Ref<platform::Text> details;
};

}  // namespace accretion
