// The orbit view camera: circles the followed body slightly above its plane
// at an adjustable distance and looks at a point just above its centre. The
// user turns it with horizontal drags in the 3D view (which pause time) and
// changes its distance with the wheel, the pinch and the zoom slider.
#pragma once

#include "foundation/InputArgs.hpp"
#include "platform/render/Camera.hpp"
#include "platform/core/Component.hpp"

namespace accretion {

class ViewCamera final : public platform::Component {
  ACCRETION_COMPONENT(ViewCamera)

 public:
  platform::Ref<platform::Transform> lookAtThis;
  platform::Ref<platform::Camera> myCamera;
  float relativeHeight = 0.3f;
  float minDistance = 0.0f;
  float currentDistance = 0.0f;
  float maxDistance = 200.0f;
  platform::Vec3 normalizedVectorToObject{0.0f};

  void AssignTarget(platform::Transform* target);
  void UnAssignTarget() { AssignTarget(nullptr); }
  void AddViewDistance(float zoom);
  void SetViewDistance(float zoom);
  float MinDistance() const { return minDistance; }
  float CurrentDistance() const { return currentDistance; }
  float MaxDistance() const { return maxDistance; }
  void HandleOnDrag(const InputArgs* args);

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
  void onAfterUpdate() override;
  void onDestroy() override;

 private:
  void UpdateVector();
};

}  // namespace accretion
