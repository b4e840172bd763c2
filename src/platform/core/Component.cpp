// Component basics: owner access, enabling, sequences and invocations.
#include "platform/core/Component.hpp"

#include "platform/core/Runtime.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"

#include <nlohmann/json.hpp>

namespace platform {

// Gives a component access to its surroundings through m_owner, pairs its enable and disable
// hooks, and files its sequences and delayed calls with the runtime under its id. The accessors
// dereference m_owner unchecked, so they need an attached component.
Component::~Component() = default;

Transform& Component::transform() const { return m_owner->transform(); }
Scene& Component::scene() const { return m_owner->scene(); }
Runtime& Component::app() const { return m_owner->scene().app(); }

void Component::setEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  Transform::markChanged();  // colliders take part only while enabled
  Transform::markStructureChanged();
  // Here only the flag changes and no hook runs; testing m_created first also keeps m_owner
  // untouched before creation.
  if (!m_created || m_destroying || !m_owner->activeInHierarchy()) return;
  if (enabled && !m_enableSent) {
    // Set before the hook runs, so an onEnable that calls setEnabled(false) still gets its
    // matching onDisable.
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
  Runtime& application = app();
  application.sequences().start(id(), std::move(sequence), application.time().time(), application.frameNumber());
}

void Component::stopAllSequences() { app().sequences().stopAll(id()); }

void Component::invoke(std::function<void()> action, float seconds) {
  Runtime& application = app();
  // The delay becomes an absolute game time: 0.5 requested at 12 s is due at 12.5 s.
  application.sequences().invoke(id(), std::move(action), application.time().time() + seconds);
}

void Component::describe(nlohmann::json& /*out*/) const {}

}  // namespace platform
