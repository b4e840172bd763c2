// Builders and a pointer driver shared by the interface tests.
//
// Canvases, placed elements, a journal of DragArea events, and presses fed
// through app().input() one frame at a time.
#pragma once

#include "support/TestApp.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/ui/DragArea.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/core/Scene.hpp"

#include <string>
#include <vector>

namespace ui_test {

struct Placement {
  platform::Vec2 anchorMin{0.5f};
  platform::Vec2 anchorMax{0.5f};
  platform::Vec2 pivot{0.5f};
  platform::Vec2 position{0.0f};
  platform::Vec2 size{100.0f};
};

inline platform::RectTransform& element(platform::Scene& scene, std::string name, platform::Transform* parent,
                                        const Placement& placement = {}) {
  auto& rect = platform::RectTransform::create(scene, std::move(name), parent);
  rect.setAnchors(placement.anchorMin, placement.anchorMax);
  rect.setPivot(placement.pivot);
  rect.setAnchoredPosition(placement.position);
  rect.setSizeDelta(placement.size);
  return rect;
}

// An element whose lower-left corner is at `min` (pixels of a scale-1 canvas) with `size`.
inline platform::RectTransform& box(platform::Scene& scene, std::string name, platform::Transform* parent,
                                    platform::Vec2 min, platform::Vec2 size) {
  return element(scene, std::move(name), parent, {platform::Vec2(0.0f), platform::Vec2(0.0f), platform::Vec2(0.0f), min, size});
}

// A canvas at one pixel per canvas unit, so positions in tests are pixels.
inline platform::Canvas& pixelCanvas(platform::Scene& scene, std::string name = "Canvas", int sortingOrder = 0) {
  platform::SceneObject& object = scene.createObject(std::move(name));
  object.addComponent<platform::RectTransform>();
  auto& canvas = object.addComponent<platform::Canvas>();
  canvas.scaleMode = platform::CanvasScaleMode::ConstantPixelSize;
  canvas.sortingOrder = sortingOrder;
  return canvas;
}

inline platform::EventSystem& eventSystem(platform::Scene& scene) {
  return scene.createObject("EventSystem").addComponent<platform::EventSystem>();
}

// Writes "label:event" for each event of `area` into `journal`.
inline void record(platform::DragArea& area, std::vector<std::string>& journal, const std::string& label) {
  using Data = const platform::PointerEventData&;
  area.pointerDown.addListener([&journal, label](Data) { journal.push_back(label + ":down"); });
  area.pointerUp.addListener([&journal, label](Data) { journal.push_back(label + ":up"); });
  area.click.addListener([&journal, label](Data) { journal.push_back(label + ":click"); });
  area.beginDrag.addListener([&journal, label](Data) { journal.push_back(label + ":begin"); });
  area.drag.addListener([&journal, label](Data) { journal.push_back(label + ":drag"); });
  area.endDrag.addListener([&journal, label](Data) { journal.push_back(label + ":end"); });
}

// Feeds one pointer button through the application's input, one frame per step.
class Pointer {
 public:
  explicit Pointer(testing_support::TestApp& test, int button = 0) : m_test(test), m_button(button) {}

  void press(platform::Vec2 at) {
    input().setPointer(at);
    input().pressButton(m_button);
    m_test.frame();
  }
  void moveTo(platform::Vec2 at) {
    input().setPointer(at);
    m_test.frame();
  }
  void release() {
    input().releaseButton(m_button);
    m_test.frame();
  }
  void click(platform::Vec2 at) {
    press(at);
    release();
  }
  // Press at `from`, then one frame per step to `to`, then release there.
  void drag(platform::Vec2 from, platform::Vec2 to, int steps) {
    press(from);
    for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    release();
  }

 private:
  platform::Input& input() { return m_test.app().input(); }
  testing_support::TestApp& m_test;
  int m_button;
};

}  // namespace ui_test
