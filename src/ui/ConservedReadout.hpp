// The small panel of conserved quantities: total momentum and total energy
// of the registered bodies and their drift, in parts per million, since the
// last change the user made (a spawn, a deletion, a merger, a clear: every
// change of the body count, and every merger), or since the panel was shown.
//
// Shown while the run setting is on; the sums (pulling x all bodies) are
// done only then. The text is refreshed a few times a second of real time,
// readable and cheap; a change is measured at the end of the frame it
// happened in, so the drift starts from that moment.
#pragma once

#include "foundation/EventArgs.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"
#include "simulation/ConservedQuantities.hpp"

namespace accretion {

class ConservedReadout final : public platform::Component {
  ACCRETION_COMPONENT(ConservedReadout)

 public:
  // Scene data: the panel (inactive while hidden) and its column of values,
  // four lines beside the captions "Momentum", "drift", "Energy", "drift".
  platform::Ref<platform::SceneObject> panel;
  platform::Ref<platform::Text> values;
  float refreshSeconds = 0.25f;  // real time between refreshes of the text

  // A change by the user: the drift starts again at the end of this frame.
  void HandleOnChange(const EventArgs* args);
  bool shown() const { return m_shown; }
  const ConservedQuantities& quantities() const { return m_quantities; }

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
  void onAfterUpdate() override;
  void onDestroy() override;

 private:
  void show(bool shown);
  void publish();

  ConservedQuantities m_quantities;
  float m_sinceRefresh = 0.0f;
  double m_baselineTime = 0.0;
  bool m_shown = false;
};

}  // namespace accretion
