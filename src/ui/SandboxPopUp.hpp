// The sandbox popup: saving the running sandbox under a name the user types
// with the rename keyboard (or under the date when the name is left empty),
// and the list of the saves in the folder, newest first, each opening in
// place of the running sandbox when chosen.
//
// The list is read again each time the popup opens and after each save;
// files that do not read are left out of it. A save that fails to write, or
// a listed file that no longer reads when chosen, shows its message in the
// status line and changes nothing; an opened save closes the popup. A
// written save is handed to the display to keep (a page copies its files out
// to the browser's storage, where they would otherwise be lost on reload).
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Template.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "simulation/SaveStore.hpp"
#include "ui/TextField.hpp"

#include <string>
#include <vector>

namespace accretion {

class SandboxPopUp final : public platform::Component {
  ACCRETION_COMPONENT(SandboxPopUp)

 public:
  static constexpr const char* kNamePlaceholder = "Name (leave empty for the date)";
  static constexpr const char* kNoSaves = "No saves yet. A saved sandbox shows here.";
  static constexpr size_t kMaxNameLength = 24;  // characters

  std::string directory;  // the saves folder
  platform::Ref<TextField> nameField;
  platform::Ref<platform::Text> namePlaceholder;  // shown while there is no name
  platform::Ref<platform::Text> status;
  platform::Ref<platform::Text> emptyList;
  platform::Ref<platform::ScrollRect> list;
  platform::ObjectTemplate rowTemplate;  // a SaveListRow
  platform::Color doneColor{1.0f};
  platform::Color failedColor{1.0f};

  // Opens the popup, or closes it.
  void Toggle();
  // Starts typing the save's name, or ends it.
  void EditName();
  // Saves the sandbox under the name shown (the date when there is none).
  void Save();
  // Opens the save of the list's row `index`.
  void Open(size_t index);
  // Reads the folder again and rebuilds the list.
  void Refresh();

  const std::vector<SaveEntry>& entries() const { return m_entries; }
  void describe(nlohmann::json& out) const override;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void showName();
  void showStatus(const std::string& text, bool failed);

  std::string m_name;
  std::vector<SaveEntry> m_entries;
  std::vector<platform::Ref<platform::SceneObject>> m_rows;
};

}  // namespace accretion
