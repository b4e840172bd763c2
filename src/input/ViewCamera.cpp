// Orbit placement, distance clamps and drag turning.
#include "input/ViewCamera.hpp"

#include "input/InputInterface.hpp"
#include "input/InputManager.hpp"
#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "simulation/TimeControl.hpp"

#include <cmath>

namespace accretion {

using platform::Vec3;

// Keeps the camera on an orbit described by a direction and a distance. AssignTarget sets the
// distance limits and reads the direction from where the camera stands; a drag turns the transform
// around the body and reads the direction again. onAfterUpdate then rebuilds the position from
// both, after the frame's updates, so the camera follows a body that moved in them. Without a
// target nothing is moved.
void ViewCamera::onStart() {
  if (InputManager* input = InputManager::Instance()) input->OnDrag.add(*this, &ViewCamera::HandleOnDrag);
}

void ViewCamera::onDestroy() {
  if (InputManager* input = InputManager::Instance()) input->OnDrag.remove(*this, &ViewCamera::HandleOnDrag);
}

// The nearest distance is five scaled radii: radius 0.5 at scale 2 gives 5, and a body without a
// sphere collider gives 0. A null target leaves the distances as they were and stops the
// following.
void ViewCamera::AssignTarget(platform::Transform* target) {
  if (target) {
    const auto* collider = target->gameObject().getComponent<platform::SphereCollider>();
    const float radius = collider ? collider->radius() : 0.0f;
    minDistance = radius * target->lossyScale().x * 5.0f;
    currentDistance = platform::clampMinFirst(currentDistance, minDistance, maxDistance);
  }
  // Must come before UpdateVector, which reads the target from this field.
  lookAtThis = target;
  UpdateVector();
}

void ViewCamera::UpdateVector() {
  platform::Transform* target = lookAtThis.get();
  if (!target) return;
  const Vec3 camera = transform().position();
  const Vec3 body = target->position();
  // Heights are dropped, so the horizontal part has length 1 and the rise is fixed: at distance 10
  // the camera stands 10 out and 2 up.
  const Vec3 flat = Vec3{camera.x, 0.0f, camera.z} - Vec3{body.x, 0.0f, body.z};
  normalizedVectorToObject = platform::normalizedOrZero(flat) + Vec3{0.0f, 0.2f, 0.0f};
}

void ViewCamera::AddViewDistance(float zoom) {
  if (lookAtThis) SetViewDistance(currentDistance + zoom);
}

void ViewCamera::SetViewDistance(float zoom) {
  if (lookAtThis) currentDistance = platform::clampMinFirst(zoom, minDistance, maxDistance);
}

void ViewCamera::HandleOnDrag(const InputArgs* args) {
  InputInterface* controller = InputInterface::Instance();
  platform::Transform* target = lookAtThis.get();
  if (!args || !controller || controller->ViewState() != InputInterface::ViewMode::View || !target) return;
  // Runs before the size of the drag is tested, so a drag too small to turn the view still pauses
  // time.
  if (TimeControl* time = TimeControl::Instance()) time->PauseTime();
  const float dx = args->deltaPosition.x;
  const float width = static_cast<float>(app().screenWidth());
  const float dt = app().time().unscaledDeltaTime();
  const float angle = std::fabs(dx) * 500.0f / width;
  if (dx * (1024.0f / width) > dt * 10.0f) {
    transform().rotateAround(target->position(), platform::kUp, angle);
  } else if (dx < dt * -10.0f) {
    transform().rotateAround(target->position(), -platform::kUp, angle);
  } else {
    return;
  }
  // Without this, onAfterUpdate would put the camera back on the old direction and the turn would
  // be lost.
  UpdateVector();
}

void ViewCamera::onAfterUpdate() {
  platform::Transform* target = lookAtThis.get();
  if (!target) return;
  platform::Transform& camera = transform();
  camera.setLocalPosition(normalizedVectorToObject * currentDistance + target->position());
  camera.lookAt(target->position() + platform::kUp * relativeHeight * target->lossyScale().y);
}

void ViewCamera::describe(nlohmann::json& out) const {
  out["lookAtThis"] = platform::jsonRef(lookAtThis);
  out["minDistance"] = platform::jsonValue(minDistance);
  out["currentDistance"] = platform::jsonValue(currentDistance);
  out["maxDistance"] = platform::jsonValue(maxDistance);
}

}  // namespace accretion
