// The list of bodies behind a button where the screen is too narrow to give
// it a column of its own (an upright phone): the button opens and closes the
// list, which starts closed there. Elsewhere the list is always shown and the
// button hidden. The screen layout says which applies.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

#include <string_view>

namespace accretion {

class ObjectsScrollList;

class ListDrawer final : public platform::Component {
  ACCRETION_COMPONENT(ListDrawer)

 public:
  platform::Ref<platform::SceneObject> panel;  // what opens and closes
  platform::Ref<ObjectsScrollList> list;       // marks the followed body again when it opens
  platform::Ref<platform::Button> toggle;
  platform::Ref<platform::Text> caption;
  static constexpr std::string_view kShowCaption = "Show bodies";
  static constexpr std::string_view kHideCaption = "Hide bodies";

  // Collapsible: the list closes and the button shows; not collapsible: the
  // list opens for good and the button goes. Asking for what already holds
  // changes nothing, so a resize keeps what the user chose.
  void SetCollapsible(bool collapsible);
  // The button's action: opens a closed list, closes an open one.
  void Toggle();
  bool IsOpen() const;

  void describe(nlohmann::json& out) const override;

 private:
  void show(bool open);

  bool m_collapsible = false;
};

}  // namespace accretion
