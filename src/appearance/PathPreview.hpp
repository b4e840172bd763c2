// The predicted path of the body being launched, drawn while the spawn vector
// is drawn: a line that fades with time ahead, a ring on the body the new one
// would merge with, an arrow where it would leave the world camera's view,
// and a label when the path closes into an orbit.
//
// It asks the interaction controller what a release would publish now and the
// registry what the tool would make, predicts with PathPredictor on its own
// copy of the bodies (the simulation is never touched, so it works while
// paused) and draws with pooled flat sprites: the line twice, once in the
// bodies' plane for the top-down camera and once as a ribbon turned to the
// orbit view's camera, a few pixels wide at any distance (a line in the plane
// seen from that low angle would be a hairline); ring and arrow lie in the
// plane, seen by both. The arrow sits where the path is last seen, clear of
// the panels over the view. The orbit label sits beside the point where the
// path closes, on the side away from the body it circles (above or below it
// where the screen has no room there). The bodies' future is begun
// when a drag begins, spread over frames, and begun again only when the run
// stops matching it.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Rect.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "simulation/PathPredictor.hpp"

#include <optional>
#include <vector>

namespace accretion {

class PathPreview final : public platform::Component {
  ACCRETION_COMPONENT(PathPreview)

 public:
  // Scene data: the pooled parts (all hidden until a path is drawn).
  std::vector<platform::Ref<platform::SpriteRenderer>> segments;       // seen from above only
  std::vector<platform::Ref<platform::SpriteRenderer>> orbitSegments;  // seen by the orbit view only
  platform::Ref<platform::SpriteRenderer> hitRing;
  platform::Ref<platform::SpriteRenderer> exitArrow;
  platform::Ref<platform::Text> orbitLabel;
  platform::Ref<platform::Canvas> labelCanvas;  // the label's, over the whole screen
  // The camera whose view the path escapes from, and whose zoom sets the
  // line's width.
  platform::Ref<platform::Camera> worldCamera;
  platform::Ref<platform::Camera> orbitCamera;
  // The interface's panels over the world view (the orbit view's thumbnail
  // counts too): an arrow under one would mark an exit nobody sees.
  std::vector<platform::Ref<platform::RectTransform>> covers;
  float orbitLinePixels = 3.0f;  // the ribbon's width on the orbit view's screen
  // The radius of a body's contact sphere at scale 1 (the body template's).
  float bodyRadius = 0.5f;
  platform::Color color{0.55f, 0.9f, 1.0f, 0.9f};
  platform::Color hitColor{1.0f, 0.45f, 0.35f, 0.95f};
  // Work allowed per frame for the bodies' future, in pair terms: with the
  // launched body's whole path on top, a frame of 250 bodies and a 20 s
  // horizon stays within about 2 ms while that future fills (about a second).
  double pairBudget = 1.0e6;

  // What a release now would launch and at which step; none when there is
  // no preview to show (no gesture, no tool, pinching, preview off).
  std::optional<PathPredictor::Launch> currentLaunch();
  // Brings the prediction up to date for this frame and draws it, or hides it.
  // Runs after every frame's updates; public so a caller can ask for the
  // prediction at a moment of its choosing.
  void refresh();
  // The last path drawn; empty while hidden.
  const PathPredictor::Path& path() const { return m_shown ? m_predictor.predictedPath() : m_empty; }
  // Step after which the drawn path starts.
  int64_t pathStep() const { return m_pathStep; }
  bool shown() const { return m_shown; }
  // Where the path leaves the view, while it escapes.
  bool escapes() const { return m_escapes; }
  const PathPredictor& predictor() const { return m_predictor; }

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
  void onAfterUpdate() override;

 private:
  void gatherBodies();
  void hide();
  void draw(const PathPredictor::Path& path);
  void drawSegment(platform::SpriteRenderer& sprite, platform::Vec3 from, platform::Vec3 to, float width,
                   platform::Color tint);
  void drawRibbon(platform::SpriteRenderer& sprite, platform::Vec3 from, platform::Vec3 to, platform::Color tint);
  void drawExit(const PathPredictor::Path& path, float width);
  // Whether a point of the bodies' plane is within `margin` pixels of the
  // screen's edge or of one of the covers.
  bool covered(platform::Vec3 point, float margin) const;
  void showLabel(const PathPredictor::Path& path);
  void placeLabel(platform::Text& label, platform::Vec3 closing);

  PathPredictor m_predictor;
  std::vector<PathPredictor::Body> m_bodies;
  PathPredictor::Path m_empty;
  std::vector<platform::Rect> m_coverRects;  // the covers' rectangles on the screen, this frame
  int64_t m_pathStep = 0;
  size_t m_reference = 0;  // the body the path is judged to circle
  float m_horizonSeconds = 0.0f;
  float m_labelPeriod = -1.0f;
  float m_labelWidth = 0.0f;  // canvas units its text takes
  bool m_shown = false;
  bool m_partsShown = true;  // hide() runs once at the start
  bool m_escapes = false;
};

}  // namespace accretion
