// A body's display name, shown in the list of bodies and the info panel.
#pragma once

#include "platform/core/Component.hpp"

#include <string>

namespace accretion {

class ObjectData final : public platform::Component {
  ACCRETION_COMPONENT(ObjectData)

 public:
  std::string name;

  void describe(nlohmann::json& out) const override;
};

}  // namespace accretion
