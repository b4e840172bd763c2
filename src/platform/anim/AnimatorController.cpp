// Clip lengths and the panel controller.
#include "platform/anim/AnimatorController.hpp"

#include <algorithm>

namespace platform {

// Measures clips and builds the two-state controller that opens and closes a panel. A clip's
// length is the largest last-key time over its tracks, so it relies on keys being in time order:
// tracks ending at 0.2 and 0.5 give 0.5.
float AnimationClip::length() const {
  float last = 0.0f;
  for (const AnimationCurve* curve : {&offsetX, &offsetY, &scaleX, &scaleY, &alpha}) {
    if (!curve->keys().empty()) last = std::max(last, curve->keys().back().time);
  }
  return last;
}

AnimatorControllerPtr makePanelController(const PanelAnimation& animation) {
  // Every track is constant, so a state is a still pose and all motion comes from the cross-fade.
  auto holding = [&](std::string_view name, Vec2 offset, float alpha, float scale) {
    AnimatorState state;
    state.name = std::string(name);
    state.clip.name = std::string(name);
    state.clip.offsetX = AnimationCurve::constant(offset.x);
    state.clip.offsetY = AnimationCurve::constant(offset.y);
    state.clip.scaleX = AnimationCurve::constant(scale);
    state.clip.scaleY = AnimationCurve::constant(scale);
    // Without fading the track keeps no keys, which leaves the element's alpha alone.
    if (animation.fade) state.clip.alpha = AnimationCurve::constant(alpha);
    return state;
  };
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "Panel";
  controller->parameters = {{std::string(panel::kOpenParameter), false}};
  controller->states = {holding(panel::kClosedState, animation.closedOffset, 0.0f, animation.closedScale),
                        holding(panel::kOpenState, Vec2(0.0f), 1.0f, 1.0f)};
  // Opposite conditions let a flip during a fade match the other transition and turn the panel
  // back.
  controller->transitions = {
      {std::string(panel::kClosedState), std::string(panel::kOpenState), {{std::string(panel::kOpenParameter), true}},
       animation.duration},
      {std::string(panel::kOpenState), std::string(panel::kClosedState), {{std::string(panel::kOpenParameter), false}},
       animation.duration},
  };
  // Must agree with the parameter's default of false, or the panel would start a transition in its
  // first frame.
  controller->defaultState = std::string(panel::kClosedState);
  return controller;
}

}  // namespace platform
