// Plays an AnimatorController on an interface element.
//
// One layer of named states, bool parameters, and timed cross-fades between
// states.
//
// Time base: unscaled (real) time, so interface animation runs on while the
// simulation is paused or fast-forwarded.
//
// Each frame, after every update (onAfterUpdate), the animator:
//   1. starts at most one transition whose conditions hold, leaving the
//      current state (or, during a transition, its target: a new transition
//      then interrupts it and cross-fades from the pose shown at that moment);
//      a transition never leads to the state it leaves;
//   2. advances the states, clips and transition by the frame's unscaled time;
//   3. completes the transition once its elapsed time reaches its duration
//      (within 10 microseconds): from that moment currentStateName() is its
//      target and isInTransition() is false. A transition started in frame k
//      with duration d completes in the first frame whose unscaled times from
//      frame k on add up to d (0.25 s at 60 frames per second: frame k + 14);
//      a zero duration completes in frame k;
//   4. writes the pose: offsets to the RectTransform's animated offset, scales
//      to the Transform's local scale, alpha to the object's CanvasGroup
//      (added when missing). During a transition the pose is the linear blend
//      of both states' poses; a track that only one side drives blends from or
//      to its rest value (offset 0, scale 1, alpha 1).
// Until a transition completes, currentStateName() stays the state it left
// (interrupted or not). Parameters set in any update are seen in the same
// frame. The default state's pose is written as soon as the controller is set.
#pragma once

#include "platform/anim/AnimatorController.hpp"
#include "platform/core/Component.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A pose over the tracks a clip may drive; `driven` says which hold values.
struct AnimationPose {
  static constexpr uint8_t kOffsetX = 1, kOffsetY = 2, kScaleX = 4, kScaleY = 8, kAlpha = 16;
  Vec2 offset{0.0f};
  Vec2 scale{1.0f};
  float alpha = 1.0f;
  uint8_t driven = 0;
};

class Animator final : public Component {
  ACCRETION_COMPONENT(Animator)

 public:
  // A stable 32-bit FNV-1a hash of a parameter name.
  static int stringToHash(std::string_view name);

  // Takes the controller's parameters at their defaults and enters its default
  // state. Transitions naming unknown states or parameters, or without
  // conditions, are reported in the log and left out.
  void setController(AnimatorControllerPtr controller);
  const AnimatorControllerPtr& controller() const { return m_controller; }

  // Unknown parameters are reported in the log; getBool then reads false.
  void setBool(std::string_view name, bool value);
  void setBool(int hash, bool value);
  bool getBool(std::string_view name) const;
  bool getBool(int hash) const;
  bool hasParameter(int hash) const;

  // Empty before a controller is set.
  std::string_view currentStateName() const;
  bool isInState(std::string_view name) const { return currentStateName() == name; }
  bool isInTransition() const { return m_next >= 0; }
  // The target of the running transition, or empty.
  std::string_view nextStateName() const;
  // Jumps to a state at once (no transition) and writes its pose.
  void play(std::string_view stateName);
  // The pose written last.
  const AnimationPose& pose() const { return m_pose; }

  void describe(nlohmann::json& out) const override;

 protected:
  void onAfterUpdate() override;

 private:
  struct Parameter {
    int hash = 0;
    std::string name;
    bool value = false;
  };
  struct Condition {
    int parameter = 0;  // index into m_parameters
    bool value = true;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<Condition> conditions;
    float duration = 0.0f;
  };

  int stateIndex(std::string_view name) const;
  Parameter* findParameter(int hash);
  const Parameter* findParameter(int hash) const;
  void startTransitions();
  void advance(float seconds);
  AnimationPose sample(int state, float time) const;
  AnimationPose currentPose() const;
  void apply(const AnimationPose& pose);

  AnimatorControllerPtr m_controller;
  std::vector<Parameter> m_parameters;
  std::vector<Transition> m_transitions;
  int m_state = -1;
  float m_stateTime = 0.0f;
  int m_next = -1;            // transition target, -1 when none
  float m_nextTime = 0.0f;    // time into the target's clip
  float m_elapsed = 0.0f;     // time into the transition
  float m_duration = 0.0f;
  bool m_fromFrozen = false;  // an interrupted transition blends from m_frozen
  AnimationPose m_frozen;
  AnimationPose m_pose;
};

}  // namespace platform
