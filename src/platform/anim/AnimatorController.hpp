// What an Animator plays: clips, states, parameters and transitions.
//
// Clips move, scale and fade an interface element; states hold them; bool
// parameters drive the transitions between states. Plain records, shared
// read-only by every Animator that uses them (AnimatorControllerPtr).
#pragma once

#include "platform/math/Curve.hpp"
#include "platform/math/Math.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Tracks over clip time in seconds. A curve without keys leaves its property
// alone; a clip holds its last values past its end unless it loops.
struct AnimationClip {
  std::string name;
  AnimationCurve offsetX;  // the RectTransform's animated offset, parent canvas units
  AnimationCurve offsetY;
  AnimationCurve scaleX;   // the Transform's local scale
  AnimationCurve scaleY;
  AnimationCurve alpha;    // the object's CanvasGroup alpha (the Animator adds the group)
  bool loop = false;

  // Time of the last key of any track (0 without keys).
  float length() const;
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
};

struct AnimatorParameter {
  std::string name;
  bool defaultValue = false;
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;  // the value the parameter must have
};

// Fires when every condition holds (a transition needs at least one) while
// `from` is the state being left; an empty `from` means any state but `to`.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.25f;  // seconds of unscaled time
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// The interface panels' controller: states "Open" and "Closed" and a bool
// parameter "Open" (false at first, so a panel starts in "Closed"). Open
// holds the panel in place, fully opaque, at scale 1; Closed holds it moved
// by closedOffset, at alpha 0 when fading, at closedScale. Setting "Open"
// cross-fades to the matching state over `duration` seconds.
struct PanelAnimation {
  Vec2 closedOffset{0.0f, -60.0f};  // canvas units of the panel's parent
  bool fade = true;
  float closedScale = 1.0f;
  float duration = 0.25f;
};

namespace panel {
inline constexpr std::string_view kOpenParameter = "Open";
inline constexpr std::string_view kOpenState = "Open";
inline constexpr std::string_view kClosedState = "Closed";
}  // namespace panel

AnimatorControllerPtr makePanelController(const PanelAnimation& animation = {});

}  // namespace platform
