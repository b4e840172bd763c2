// Saving, listing and opening sandboxes from the popup.
#include "ui/SandboxPopUp.hpp"

#include "platform/Application.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SandboxSave.hpp"
#include "ui/SaveListRow.hpp"

#include <nlohmann/json.hpp>

namespace accretion {

namespace {

// "2026-12-24T07:50:02Z" as "2026-12-24 07:50 UTC"; other text as it is.
std::string shownDate(const std::string& savedAt) {
  // Sixteen characters reach the end of the minutes, so both cuts below stay in range; the seconds
  // and the Z are dropped.
  if (savedAt.size() < 16 || savedAt[10] != 'T') return savedAt;
  return savedAt.substr(0, 10) + " " + savedAt.substr(11, 5) + " UTC";
}

// A save named by its date reads as the date does beside it.
std::string shownName(const SaveEntry& entry) {
  return entry.name == entry.savedAt ? shownDate(entry.name) : entry.name;
}

// One alone takes the singular: 0 gives "0 bodies", 1 gives "1 body".
std::string bodies(size_t count) { return std::to_string(count) + (count == 1 ? " body" : " bodies"); }

// Spaces around a typed name are not part of it; a name of spaces is none.
std::string trimmed(const std::string& text) {
  // Only the space character counts here, so a tab stays part of the name.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // A character other than a space exists by now, so the last one is found too: "  my disk " has
  // first 2 and last 8, which keeps 7 characters, "my disk".
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void SandboxPopUp::onCreate() {
  if (TextField* field = nameField.get()) {
    field->renamesFollowedBody = false;
    field->maxLength = kMaxNameLength;
    // The only place m_name is assigned: text still being typed is unknown to the rest of the
    // popup until the field reports the end of editing.
    field->onEndEdit.addListener(*this, [](SandboxPopUp& self, const std::string& text) {
      self.m_name = trimmed(text);
      self.showName();
    });
  }
}

void SandboxPopUp::onEnable() {
  // Clears the message left from the last time the popup was open.
  showStatus("", false);
  showName();
  Refresh();
}

void SandboxPopUp::onDisable() {
  // Also reached when Open hides the popup, so typing does not go on behind a closed popup.
  if (TextField* field = nameField.get()) field->EndInput();
}

void SandboxPopUp::Toggle() { gameObject().setActive(!gameObject().activeSelf()); }

void SandboxPopUp::EditName() {
  TextField* field = nameField.get();
  if (!field) return;
  // An enabled field means that typing is under way, here and in showName.
  if (field->enabled()) {
    field->EndInput();
    return;
  }
  // The keyboard starts from the name as it is.
  field->tempString = m_name;
  // Hidden by hand, since showName does not run when typing starts.
  if (platform::Text* hint = namePlaceholder.get()) hint->setEnabled(false);
  field->ToggleInput();
}

void SandboxPopUp::Save() {
  // Typing ends first, so that the listener set in onCreate can put the typed text in m_name
  // before it is read below.
  if (TextField* field = nameField.get()) field->EndInput();
  GravityManager* registry = GravityManager::Instance();
  if (!registry) return;
  if (directory.empty()) {
    showStatus("Not saved: there is no folder for saves (neither XDG_DATA_HOME nor HOME is set)", true);
    return;
  }
  std::string error;
  const std::optional<std::string> path = saveSandbox(*registry, SaveStore(directory), m_name, error);
  if (!path) {
    showStatus("Not saved: " + error, true);
    return;
  }
  app().keepWrittenFiles();
  // Must come before the search below, which looks for the written path in the fresh entries.
  Refresh();
  // Stands if the new file is not among the entries; otherwise the listed name replaces it, which
  // matters when m_name is empty.
  std::string name = m_name;
  for (const SaveEntry& entry : m_entries) {
    if (entry.path == *path) name = shownName(entry);
  }
  showStatus("Saved \"" + name + "\" with " + bodies(registry->objects.size()), false);
}

void SandboxPopUp::Open(size_t index) {
  GravityManager* registry = GravityManager::Instance();
  // Guards against an index beyond the current list, which each Refresh replaces.
  if (!registry || index >= m_entries.size()) return;
  std::string error;
  if (!openSandboxFile(*registry, m_entries[index].path, error)) {
    // The file changed since the list was read: it goes from the list.
    Refresh();
    showStatus("Not opened: " + error, true);
    return;
  }
  gameObject().setActive(false);
}

// Rebuilds entries and rows together, so that row i always stands for m_entries[i]. The status
// line is left alone, which lets callers set their message afterwards.
void SandboxPopUp::Refresh() {
  for (const platform::Ref<platform::SceneObject>& row : m_rows) {
    // A row may already be gone, destroyed elsewhere; only live ones are destroyed here.
    if (platform::SceneObject* live = row.get()) scene().destroy(*live);
  }
  m_rows.clear();
  const GravityManager* registry = GravityManager::Instance();
  // The limits for reading files come from the registry, so without one the list is empty, as it
  // is without a folder.
  m_entries = registry && !directory.empty() ? SaveStore(directory).list(sandboxFileLimits(*registry))
                                             : std::vector<SaveEntry>{};
  if (platform::Text* empty = emptyList.get()) empty->gameObject().setActive(m_entries.empty());
  platform::RectTransform* content = list ? list->content.get() : nullptr;
  // The entries and the empty-list text are already up to date here; only the rows need the
  // content and the template.
  if (!content || rowTemplate.empty()) return;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    platform::SceneObject& made = scene().instantiate(rowTemplate);
    made.setName("saveRow" + std::to_string(i));
    made.transform().setParent(&content->transform(), false);
    made.transform().setLocalScale(platform::Vec3{1.0f});
    // Recorded before the component check, so that the next Refresh also removes an object without
    // a SaveListRow.
    m_rows.emplace_back(made);
    auto* row = made.getComponent<SaveListRow>();
    if (!row) continue;
    const SaveEntry& entry = m_entries[i];
    if (platform::Text* name = row->name.get()) name->setText(shownName(entry));
    if (platform::Text* details = row->details.get()) {
      details->setText(shownDate(entry.savedAt) + ", " + bodies(entry.bodyCount));
    }
    if (platform::Button* button = row->button.get()) {
      // The index is captured by value, as the loop's variable is gone by the time of the click.
      button->onClick.addListener(*this, [i](SandboxPopUp& self) { self.Open(i); });
    }
  }
  if (platform::ScrollRect* scroll = list.get()) scroll->setNormalizedPosition({0.0f, 1.0f});
}

void SandboxPopUp::showName() {
  const TextField* field = nameField.get();
  const bool editing = field && field->enabled();
  if (platform::Text* label = field ? field->guiText.get() : nullptr) {
    // While typing, the label is left alone so that the saved name does not overwrite what the
    // field shows.
    if (!editing) label->setText(m_name);
  }
  if (platform::Text* hint = namePlaceholder.get()) hint->setEnabled(!editing && m_name.empty());
}

void SandboxPopUp::showStatus(const std::string& text, bool failed) {
  platform::Text* line = status.get();
  if (!line) return;
  line->setText(text);
  line->color = failed ? failedColor : doneColor;
}

void SandboxPopUp::describe(nlohmann::json& out) const {
  nlohmann::json listed = nlohmann::json::array();
  // Gives the stored name and date, not the shortened forms shown in the rows.
  for (const SaveEntry& entry : m_entries) {
    listed.push_back({{"name", entry.name}, {"savedAt", entry.savedAt}, {"bodies", entry.bodyCount}});
  }
  out["entries"] = std::move(listed);
  out["name"] = m_name;
  const platform::Text* line = status.get();
  out["status"] = line ? line->text() : std::string();
}

}  // namespace accretion
