// A button of the list of bodies: shows one body's name on the colour of its
// tier, and follows that body when clicked.
#pragma once

#include "platform/ui/Image.hpp"
#include "platform/core/Object.hpp"
#include "ui/ScrollButtons.hpp"
#include "ui/SelectableButton.hpp"

namespace accretion {

class GravityForce;

class ObjectSelectableButton final : public SelectableButton {
  ACCRETION_COMPONENT(ObjectSelectableButton)

 public:
  platform::Ref<GravityForce> myObject;
  platform::Ref<platform::Image> image;  // the background, tinted with the tier colour
  platform::Ref<ScrollButtons> myScroll;

  GravityForce* MyObject() const { return myObject.get(); }

  // Binds the button to `body` in `scroll`: shows the body (RefreshFromObject)
  // and adds SelectWorld to the click. Configuring again replaces the
  // follow action, so the button never follows twice per click.
  void ConfigureButton(GravityForce* body, ScrollButtons* scroll);
  // Label = the body's display name, background = its current tier's scheme
  // colour with the label in black or white, whichever reads better on it;
  // what the body lacks (name record, skin, tier) is left as shown.
  void RefreshFromObject();
  // Follows the body while it exists; nothing once it is gone.
  void SelectWorld();

  void describe(nlohmann::json& out) const override;

  // Contrast of two colours as the text guidelines measure it (1 to 21).
  static float contrastRatio(platform::Color a, platform::Color b);
  static platform::Color readableTextOn(platform::Color background);

 private:
  ClickAction m_followAction;
};

}  // namespace accretion
