// The parts of the launch preview: the pooled line pieces (a set in the
// bodies' plane for the top-down view, a set facing the orbit view's camera),
// the hit ring and the exit arrow in the bodies' plane, and the orbit label
// on a canvas of its own. Built after the interface, whose panels the exit
// arrow keeps clear of.
#pragma once

namespace platform {
class Camera;
class Scene;
}  // namespace platform

namespace accretion {

class PathPreview;
struct SceneAssets;

PathPreview& buildPathPreview(platform::Scene& scene, const SceneAssets& assets, platform::Camera& worldCamera,
                              platform::Camera* orbitCamera, platform::Camera* uiCamera);

}  // namespace accretion
