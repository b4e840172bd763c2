// Binding a list button to its body.
#include "ui/ObjectSelectableButton.hpp"

#include "appearance/WorldSkin.hpp"
#include "foundation/ObjectData.hpp"
#include "input/InputInterface.hpp"
#include "platform/core/Describe.hpp"
#include "simulation/GravityForce.hpp"

#include <algorithm>
#include <cmath>

namespace accretion {

namespace {

// Relative luminance of a colour as the contrast guidelines for text define it.
float luminance(platform::Color c) {
  // Undoes the sRGB curve so that the weights below apply to linear light: 0.5 becomes about
  // 0.214.
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

}  // namespace

// The lighter colour is always the numerator, so the order of the arguments does not matter. Equal
// colours give 1, black and white give 1.05 / 0.05 = 21.
float ObjectSelectableButton::contrastRatio(platform::Color a, platform::Color b) {
  const float la = luminance(a);
  const float lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

platform::Color ObjectSelectableButton::readableTextOn(platform::Color background) {
  // Black or white, whichever stands out more: one of them always reaches 4.5:1.
  constexpr platform::Color kDark{0.0f, 0.0f, 0.0f, 1.0f};
  constexpr platform::Color kLight{1.0f, 1.0f, 1.0f, 1.0f};
  // The two ratios meet at a luminance of about 0.179, where both are near 4.58; lighter
  // backgrounds get black text. Mid grey (0.5) gives 5.3 with black against 4.0 with white.
  return contrastRatio(background, kDark) >= contrastRatio(background, kLight) ? kDark : kLight;
}

void ObjectSelectableButton::ConfigureButton(GravityForce* body, ScrollButtons* scroll) {
  myObject = body;
  myScroll = scroll;
  RefreshFromObject();
  // A button bound a second time drops its earlier action first, or one click would run
  // SelectWorld twice.
  if (m_followAction) RemoveListenerOnClick(m_followAction);
  // The action captures a Ref instead of `this`, so it can check that the button still exists when
  // the click comes.
  const platform::Ref<ObjectSelectableButton> self(*this);
  m_followAction = ClickAction([self] {
    if (ObjectSelectableButton* live = self.get()) live->SelectWorld();
  });
  AddListenerOnClick(m_followAction);
}

void ObjectSelectableButton::RefreshFromObject() {
  GravityForce* body = myObject.get();
  if (!body) return;
  if (const ObjectData* data = body->data.get()) SetText(data->name);
  const WorldSkin* skin = body->skin.get();
  const ObjectTierPtr tier = skin ? skin->getTier() : nullptr;
  platform::Image* background = image.get();
  // The name is already set by now, so a body without a tier still gets its caption and the button
  // keeps its previous colours.
  if (!tier || !background) return;
  background->color = tier->schemeColor;
  if (platform::Text* label = descriptionText.get()) label->color = readableTextOn(tier->schemeColor);
}

void ObjectSelectableButton::SelectWorld() {
  GravityForce* body = myObject.get();
  if (!body) return;
  if (InputInterface* controller = InputInterface::Instance()) controller->FollowObject(&body->transform());
}

void ObjectSelectableButton::describe(nlohmann::json& out) const {
  SelectableButton::describe(out);
  out["myObject"] = platform::jsonRef(myObject);
  if (const platform::Image* background = image.get()) out["color"] = platform::jsonValue(background->color);
}

}  // namespace accretion
