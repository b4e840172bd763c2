// Trail start, carry and stop.
#include "appearance/TrailController.hpp"

#include "foundation/EventManager.hpp"
#include "input/InputInterface.hpp"
#include "platform/core/Describe.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"

namespace accretion {

namespace {

// Runs one particle trail behind whichever body the input interface follows. A follow event
// switches the component on and starts a sequence, which wipes the old trail, waits for the end of
// the frame, then places and plays it. The per-frame update carries it along and switches
// everything off once there is no body.
platform::Transform* followedBody() {
  InputInterface* controller = InputInterface::Instance();
  return controller ? controller->FollowedObject() : nullptr;
}

}  // namespace

void TrailController::onCreate() {
  // Starts switched off; the event handler, not the update, switches it on.
  setEnabled(false);
  if (platform::ParticleSystem* trail = particleTrail.get()) trail->gameObject().setActive(false);
  EventManager::OnFollowObject.add(*this, &TrailController::HandleOnFollowObject);
}

void TrailController::onDestroy() { EventManager::OnFollowObject.remove(*this, &TrailController::HandleOnFollowObject); }

void TrailController::HandleOnFollowObject(bool follow) {
  // A false event does nothing here; the next update finds no body and stops the trail.
  if (follow) Enable();
}

void TrailController::Enable() {
  platform::Transform* body = followedBody();
  if (!body) return;
  setEnabled(true);
  startSequence(StartTrail(body));
}

void TrailController::stopAndHide() {
  if (platform::ParticleSystem* trail = particleTrail.get()) {
    trail->stop(true, true);
    trail->clear(true);
    trail->gameObject().setActive(false);
  }
}

platform::Sequence TrailController::StartTrail(platform::Ref<platform::Transform> body) {
  stopAndHide();
  co_await platform::waitEndOfFrame();
  platform::ParticleSystem* trail = particleTrail.get();
  // Looked up again after the wait, since the body may have gone meanwhile.
  platform::Transform* target = body.get();
  if (!trail || !target) co_return;
  // Placed before playing, so that no particles start at the old position.
  trail->transform().setPosition(target->position());
  trail->gameObject().setActive(true);
  trail->play(true);
}

void TrailController::onUpdate() {
  platform::Transform* body = followedBody();
  if (!body) {
    Disable();
    return;
  }
  if (platform::ParticleSystem* trail = particleTrail.get()) trail->transform().setPosition(body->position());
}

void TrailController::Disable() {
  if (!enabled()) return;
  setEnabled(false);
  stopAndHide();
}

void TrailController::describe(nlohmann::json& out) const {
  const platform::ParticleSystem* trail = particleTrail.get();
  out["particleTrail"] = platform::jsonRef(particleTrail);
  out["trailActive"] = trail && trail->gameObject().activeInHierarchy();
}

}  // namespace accretion
