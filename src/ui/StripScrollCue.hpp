// The scroll cue of a horizontal strip: on each side where the strip has more
// to show, an arrow over an edge fade. Pressing an arrow pages the strip by
// most of its width that way. A strip that fits shows neither, and uses its
// whole width; where an arrow shows, the viewport gives it room, so the arrow
// never lies over a button of the strip.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace platform {
class RectTransform;
class ScrollRect;
}  // namespace platform

namespace accretion {

class StripScrollCue final : public platform::Component {
  ACCRETION_COMPONENT(StripScrollCue)

 public:
  // Of the strip's own width, how much one press moves it.
  static constexpr float kPage = 0.8f;

  platform::Ref<platform::ScrollRect> scroll;
  platform::Ref<platform::RectTransform> viewport;
  // Each side's arrow with its fade; `width` is the room it takes, in units.
  platform::Ref<platform::SceneObject> before;
  platform::Ref<platform::SceneObject> after;
  float width = 0.0f;

  // Moves the strip a page towards its start (-1) or its end (+1).
  void page(int direction);

  void describe(nlohmann::json& out) const override;

 protected:
  void onAfterUpdate() override;
};

}  // namespace accretion
