// The info panel of the followed body: its name and a data text (category,
// mass, diameter). Hidden when the body it shows is destroyed or all are cleared.
#pragma once

#include "foundation/EventArgs.hpp"
#include "foundation/SceneSingleton.hpp"
#include "platform/ui/Text.hpp"

#include <string>

namespace accretion {

class ObjectDataPanel final : public SceneSingleton<ObjectDataPanel> {
  ACCRETION_COMPONENT(ObjectDataPanel)

 public:
  platform::Ref<platform::SceneObject> objectDataPanel;
  platform::Ref<platform::Text> objectName;
  platform::Ref<platform::Text> objectData;

  void ShowData(const std::string& name, const std::string& dataText);
  void ClearData();
  void HandleOnDestroyed(const EventArgs* args);
  void HandleOnDestroyedAll();

  void describe(nlohmann::json& out) const override;

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  void OnDestroyed(platform::Transform* transform);
};

}  // namespace accretion
