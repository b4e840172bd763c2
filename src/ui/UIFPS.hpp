// A frame-rate label: the average frames per second over each interval of
// `frequency` seconds of game time, as "59.8 fps", optionally coloured by
// `colors` at fps / 60.
//
// Each frame adds timeScale / deltaTime (the real rate of that frame) to the
// sum. Frames with no usable rate (a zero or non-finite duration, as while
// paused) are left out of both the sum and the count. The interval is game
// time, so the label refreshes more often in real time when the game runs
// fast and not at all while it is paused. An interval with no usable frame
// keeps the last text and colour; before the first usable interval the label
// reads "-- fps" (sFPS is "--"), never "nan" or "inf".
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Gradient.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/ui/Text.hpp"

#include <string>

namespace accretion {

class UIFPS final : public platform::Component {
  ACCRETION_COMPONENT(UIFPS)

 public:
  static constexpr float kColorFullRate = 60.0f;

  platform::Gradient colors;
  platform::Ref<platform::Text> textUI;
  bool updateColor = true;
  float frequency = 0.5f;
  int nbDecimal = 1;
  float accum = 0.0f;
  int frames = 0;
  std::string sFPS = "--";

  // The measuring loop, for the component's life.
  platform::Sequence FPS();

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  // Turns the interval's sum into sFPS and the label, then starts a new interval.
  void publish();
};

}  // namespace accretion
