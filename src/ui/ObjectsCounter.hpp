// Shows the number of bodies and the maximum ("12/50"), refreshed on every
// change of the count.
#pragma once

#include "foundation/EventArgs.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"

namespace accretion {

class ObjectsCounter final : public platform::Component {
  ACCRETION_COMPONENT(ObjectsCounter)

 public:
  platform::Ref<platform::Text> text;

  void Refresh();
  void HandleOnUpdateObjects(const EventArgs* args);

 protected:
  void onStart() override;
  void onDestroy() override;
};

}  // namespace accretion
