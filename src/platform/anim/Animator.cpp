// State machine stepping, clip sampling, blending and writing the pose.
#include "platform/anim/Animator.hpp"

#include "platform/core/Runtime.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/core/Describe.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Frame times added up as floats can land just under the duration; without this margin such a
// transition would last one frame more.
constexpr float kCompletionTolerance = 1e-5f;

// The value of a track that no curve drives: full scale and alpha, no offset. blend falls back on
// it for the side that leaves a track out.
float rest(uint8_t track) {
  return track == AnimationPose::kAlpha || track == AnimationPose::kScaleX || track == AnimationPose::kScaleY ? 1.0f
                                                                                                              : 0.0f;
}

float& slot(AnimationPose& pose, uint8_t track) {
  switch (track) {
    case AnimationPose::kOffsetX: return pose.offset.x;
    case AnimationPose::kOffsetY: return pose.offset.y;
    case AnimationPose::kScaleX: return pose.scale.x;
    case AnimationPose::kScaleY: return pose.scale.y;
    default: return pose.alpha;
  }
}

float read(AnimationPose pose, uint8_t track) { return (pose.driven & track) ? slot(pose, track) : rest(track); }

constexpr uint8_t kTracks[] = {AnimationPose::kOffsetX, AnimationPose::kOffsetY, AnimationPose::kScaleX,
                               AnimationPose::kScaleY, AnimationPose::kAlpha};

// A track is in the result when either pose drives it. If only `to` drives alpha, with value 0, a
// weight of 0.25 gives 1 + (0 - 1) * 0.25 = 0.75.
AnimationPose blend(const AnimationPose& from, const AnimationPose& to, float weight) {
  AnimationPose out;
  out.driven = from.driven | to.driven;
  for (uint8_t track : kTracks) {
    if (!(out.driven & track)) continue;
    const float a = read(from, track);
    slot(out, track) = a + (read(to, track) - a) * weight;
  }
  return out;
}

}  // namespace

// This is the 32-bit FNV-1a hash. The cast keeps bytes above 127 from being sign-extended, and the
// unsigned type makes the overflow of the product wrap.
int Animator::stringToHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

int Animator::stateIndex(std::string_view name) const {
  if (!m_controller) return -1;
  const auto& states = m_controller->states;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void Animator::setController(AnimatorControllerPtr controller) {
  m_controller = std::move(controller);
  m_parameters.clear();
  m_transitions.clear();
  // While m_state is -1, advance returns at once, so a null controller or one without states
  // leaves the animator idle and the object as it was last posed.
  m_state = m_next = -1;
  if (!m_controller) return;
  if (m_controller->states.empty()) {
    app().log().error("Animator on " + gameObject().path() + ": " + m_controller->name + " has no state");
    return;
  }
  // Filled before the transitions, because each condition stores an index into m_parameters. The
  // order must stay as it is for as long as those transitions are in use.
  for (const AnimatorParameter& parameter : m_controller->parameters) {
    m_parameters.push_back({stringToHash(parameter.name), parameter.name, parameter.defaultValue});
  }
  auto problem = [&](const std::string& text) {
    app().log().error("Animator on " + gameObject().path() + ": " + m_controller->name + ": " + text);
  };
  for (const AnimatorTransition& authored : m_controller->transitions) {
    Transition transition;
    // Here -1 means "from any state", but stateIndex also returns it for an unknown name, so the
    // check below looks at the authored text as well.
    transition.from = authored.from.empty() ? -1 : stateIndex(authored.from);
    transition.to = stateIndex(authored.to);
    transition.duration = std::max(authored.duration, 0.0f);
    const std::string label = "transition " + authored.from + " -> " + authored.to;
    if ((!authored.from.empty() && transition.from < 0) || transition.to < 0) {
      problem(label + " names an unknown state");
      continue;
    }
    // all_of is true for an empty list, so startTransitions would take such a transition whenever
    // its source state was current.
    if (authored.conditions.empty()) {
      problem(label + " has no condition");
      continue;
    }
    bool known = true;
    for (const AnimatorCondition& condition : authored.conditions) {
      const auto found = std::find_if(m_parameters.begin(), m_parameters.end(),
                                      [&](const Parameter& p) { return p.name == condition.parameter; });
      if (found == m_parameters.end()) {
        problem(label + " reads the unknown parameter '" + condition.parameter + "'");
        known = false;
        break;
      }
      transition.conditions.push_back({static_cast<int>(found - m_parameters.begin()), condition.value});
    }
    if (known) m_transitions.push_back(std::move(transition));
  }
  // An unknown default is logged and replaced by state 0, which exists because an empty state list
  // returned above. play then applies the first pose at once.
  const int initial = m_controller->defaultState.empty() ? 0 : stateIndex(m_controller->defaultState);
  if (initial < 0) problem("unknown default state '" + m_controller->defaultState + "'");
  play(m_controller->states[static_cast<size_t>(std::max(initial, 0))].name);
}

Animator::Parameter* Animator::findParameter(int hash) {
  for (Parameter& parameter : m_parameters) {
    if (parameter.hash == hash) return &parameter;
  }
  return nullptr;
}

const Animator::Parameter* Animator::findParameter(int hash) const {
  return const_cast<Animator*>(this)->findParameter(hash);
}

void Animator::setBool(std::string_view name, bool value) {
  // Only the value is stored; transitions read it in the next advance. A parameter set to true and
  // back to false between two calls of advance goes unnoticed.
  if (Parameter* parameter = findParameter(stringToHash(name))) {
    parameter->value = value;
  } else {
    app().log().error("Animator on " + gameObject().path() + " has no parameter '" + std::string(name) + "'");
  }
}

void Animator::setBool(int hash, bool value) {
  if (Parameter* parameter = findParameter(hash)) {
    parameter->value = value;
  } else {
    app().log().error("Animator on " + gameObject().path() + " has no parameter with hash " + std::to_string(hash));
  }
}

bool Animator::getBool(std::string_view name) const { return getBool(stringToHash(name)); }

bool Animator::getBool(int hash) const {
  const Parameter* parameter = findParameter(hash);
  return parameter && parameter->value;
}

bool Animator::hasParameter(int hash) const { return findParameter(hash) != nullptr; }

std::string_view Animator::currentStateName() const {
  if (m_state < 0) return {};
  return m_controller->states[static_cast<size_t>(m_state)].name;
}

std::string_view Animator::nextStateName() const {
  if (m_next < 0) return {};
  return m_controller->states[static_cast<size_t>(m_next)].name;
}

// Cuts to the state without a blend: a running transition is dropped, the clip starts at 0 even if
// the state is already current, and the pose is applied at once. An unknown name is logged and
// changes nothing.
void Animator::play(std::string_view stateName) {
  const int index = stateIndex(stateName);
  if (index < 0) {
    app().log().error("Animator on " + gameObject().path() + " has no state '" + std::string(stateName) + "'");
    return;
  }
  m_state = index;
  m_stateTime = 0.0f;
  m_next = -1;
  m_fromFrozen = false;
  apply(currentPose());
}

AnimationPose Animator::sample(int state, float time) const {
  const AnimationClip& clip = m_controller->states[static_cast<size_t>(state)].clip;
  const float length = clip.length();
  // Looping time wraps: with a length of 0.5, a time of 1.25 samples at 0.25. The length test
  // keeps a clip of no length away from fmod, which would return NaN.
  const float t = clip.loop && length > 0.0f ? std::fmod(time, length) : time;
  AnimationPose pose;
  auto take = [&](const AnimationCurve& curve, uint8_t track) {
    if (curve.keys().empty()) return;
    slot(pose, track) = curve.evaluate(t);
    pose.driven |= track;
  };
  take(clip.offsetX, AnimationPose::kOffsetX);
  take(clip.offsetY, AnimationPose::kOffsetY);
  take(clip.scaleX, AnimationPose::kScaleX);
  take(clip.scaleY, AnimationPose::kScaleY);
  take(clip.alpha, AnimationPose::kAlpha);
  return pose;
}

AnimationPose Animator::currentPose() const {
  if (m_state < 0) return {};
  if (m_next < 0) return sample(m_state, m_stateTime);
  const AnimationPose from = m_fromFrozen ? m_frozen : sample(m_state, m_stateTime);
  const float weight = m_duration > 0.0f ? std::clamp(m_elapsed / m_duration, 0.0f, 1.0f) : 1.0f;
  return blend(from, sample(m_next, m_nextTime), weight);
}

void Animator::startTransitions() {
  // While a transition runs, its target counts as the state being left, so only transitions out of
  // that target or from any state can replace it.
  const int leaving = m_next >= 0 ? m_next : m_state;
  for (const Transition& transition : m_transitions) {
    // Skipping transitions to the state already current or being entered keeps an any-state
    // transition from restarting in each frame while its conditions hold.
    if (transition.to == leaving || (transition.from >= 0 && transition.from != leaving)) continue;
    // The transitions are tried in authored order and the first that holds wins.
    const bool holds = std::all_of(transition.conditions.begin(), transition.conditions.end(), [&](const Condition& c) {
      return m_parameters[static_cast<size_t>(c.parameter)].value == c.value;
    });
    if (!holds) continue;
    m_fromFrozen = m_next >= 0;
    if (m_fromFrozen) m_frozen = currentPose();
    m_next = transition.to;
    m_nextTime = 0.0f;
    m_elapsed = 0.0f;
    m_duration = transition.duration;
    return;
  }
}

void Animator::advance(float seconds) {
  if (m_state < 0) return;
  // Comes before the clocks move, so a new transition gets its first `seconds` in this same call
  // and one of duration 0 completes in it. With a duration of 0.2 and steps of 0.1, the first call
  // shows weight 0.5 and the second completes.
  startTransitions();
  m_stateTime += seconds;
  if (m_next >= 0) {
    m_nextTime += seconds;
    m_elapsed += seconds;
    if (m_elapsed >= m_duration - kCompletionTolerance) {
      m_state = m_next;
      // The new state keeps the clip time it reached during the blend, so its motion does not jump
      // back to the start.
      m_stateTime = m_nextTime;
      m_next = -1;
      m_fromFrozen = false;
    }
  }
  apply(currentPose());
}

void Animator::onAfterUpdate() { advance(app().time().unscaledDeltaTime()); }

void Animator::apply(const AnimationPose& pose) {
  m_pose = pose;
  SceneObject& object = gameObject();
  if (pose.driven & (AnimationPose::kOffsetX | AnimationPose::kOffsetY)) {
    if (auto* rect = object.getComponent<RectTransform>()) rect->setAnimatedOffset(pose.offset);
  }
  if (pose.driven & (AnimationPose::kScaleX | AnimationPose::kScaleY)) {
    Transform& t = transform();
    // Starting from the present scale keeps z, and x or y when no curve drives it.
    Vec3 scale = t.localScale();
    if (pose.driven & AnimationPose::kScaleX) scale.x = pose.scale.x;
    if (pose.driven & AnimationPose::kScaleY) scale.y = pose.scale.y;
    if (scale != t.localScale()) t.setLocalScale(scale);
  }
  if (pose.driven & AnimationPose::kAlpha) {
    auto* group = object.getComponent<CanvasGroup>();
    // The group is added the first time alpha is driven, so the object need not be set up with
    // one.
    if (!group) group = &object.addComponent<CanvasGroup>();
    group->alpha = pose.alpha;
  }
}

void Animator::describe(nlohmann::json& out) const {
  out["state"] = std::string(currentStateName());
  out["inTransition"] = isInTransition();
  if (isInTransition()) out["next"] = std::string(nextStateName());
  nlohmann::json parameters = nlohmann::json::object();
  for (const Parameter& parameter : m_parameters) parameters[parameter.name] = parameter.value;
  out["parameters"] = std::move(parameters);
}

}  // namespace platform
