// The tool the next drag creates with, shown at all times (its palette icon
// and caption), since the palette's marks clear whenever a strip is left or
// the camera panel takes the palette's place; with no tool it says so.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "simulation/Pencils.hpp"

namespace accretion {

class PencilsPanel;

class CurrentToolDisplay final : public platform::Component {
  ACCRETION_COMPONENT(CurrentToolDisplay)

 public:
  static constexpr const char* kNoTool = "No tool: pick a body below";

  platform::Ref<platform::Text> label;
  platform::Ref<platform::Image> icon;
  platform::Ref<PencilsPanel> palette;  // whose buttons lend their icons

 protected:
  void onStart() override { show(); }
  void onAfterUpdate() override { show(); }

 private:
  void show();
  bool m_shown = false;
  Pencils m_shownPencil = Pencils::None;
};

}  // namespace accretion
