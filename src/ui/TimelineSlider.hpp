// The timeline of the time bar: a slider over the recorded last minute, its
// right end the newest moment. Dragging it back pauses time and shows the
// sandbox as it was at the moment under the handle (bodies, list, counter and
// info panel follow the restore); letting go leaves it paused there, and
// pressing play runs on from there (the history drops what came after). Each
// scrub is reported once, when the pointer lets go, as "Rewind" with the body
// count of the moment shown.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiEvent.hpp"

namespace accretion {

class TimelineSlider final : public platform::Component {
  ACCRETION_COMPONENT(TimelineSlider)

 public:
  platform::Ref<platform::Slider> slider;

  // Shows snapshot `index` of the history, as a drag to it does.
  void ScrubTo(int index);

  void describe(nlohmann::json& out) const override;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

 private:
  void HandleValueChanged(float value);

  platform::ListenerId m_listener = 0;
  bool m_syncing = false;        // our own writes to the slider are no scrub
  bool m_reportPending = false;  // a scrub whose release has not come yet
};

}  // namespace accretion
