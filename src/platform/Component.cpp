// Component basics: owner access, enabling, sequences and invocations.
#include "platform/Component.hpp"

#include "platform/Application.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"

#include <nlohmann/json.hpp>

namespace platform {

// Gives a component access to its owner's services and keeps its enable and disable callbacks in
// pairs. Sequences and delayed actions are registered under the component's id, which lets
// stopAllSequences address them together.
Component::~Component() = default;

Transform& Component::transform() const { return m_owner->transform(); }
Scene& Component::scene() const { return m_owner->scene(); }
Application& Component::app() const { return m_owner->scene().app(); }

void Component::setEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  Transform::markChanged();  // colliders take part only while enabled
  // Before creation, during destruction or under an inactive object the flag is stored but no
  // callback is sent.
  if (!m_created || m_destroying || !m_owner->activeInHierarchy()) return;
  if (enabled && !m_enableSent) {
    // Set before the callback, so an onEnable that disables the component again still gets its
    // onDisable.
    m_enableSent = true;
    m_owner->scene().relist(*this);
    onEnable();
  } else if (!enabled && m_enableSent) {
    m_enableSent = false;
    onDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return m_enabled && !m_destroying && m_owner->activeInHierarchy();
}

void Component::startSequence(Sequence sequence) {
  Application& application = app();
  application.sequences().start(id(), std::move(sequence), application.time().time(), application.frameNumber());
}

void Component::stopAllSequences() { app().sequences().stopAll(id()); }

void Component::invoke(std::function<void()> action, float seconds) {
  Application& application = app();
  // The due time is absolute: 2 seconds asked at time 10 gives 12, on the clock that runFrame
  // hands to the sequences.
  application.sequences().invoke(id(), std::move(action), application.time().time() + seconds);
}

void Component::describe(nlohmann::json& /*out*/) const {}

}  // namespace platform
