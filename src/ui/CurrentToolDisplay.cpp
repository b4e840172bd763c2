// The current tool's caption and icon, from the tools' table and the palette.
#include "ui/CurrentToolDisplay.hpp"

#include "platform/core/SceneObject.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/PencilsTable.hpp"
#include "ui/PencilsPanel.hpp"

namespace accretion {

void CurrentToolDisplay::show() {
  const GravityManager* registry = GravityManager::Instance();
  const Pencils pencil = registry ? registry->currentPencil : Pencils::None;
  if (m_shown && pencil == m_shownPencil) return;
  m_shown = true;
  m_shownPencil = pencil;
  const PencilRow* row = pencilRow(pencil);
  if (platform::Text* text = label.get()) text->setText(row ? std::string(row->caption) : kNoTool);
  platform::Image* image = icon.get();
  if (!image) return;
  // A palette button holds its marker, then its icon (see the palette's builder).
  const PencilsPanel* panel = palette.get();
  const SelectableButton* button = nullptr;
  if (panel && row) {
    if (auto found = panel->buttons.find(row->button); found != panel->buttons.end()) button = found->second.get();
  }
  const platform::Transform* iconChild = button ? button->transform().child(1) : nullptr;
  const platform::Image* source = iconChild ? iconChild->gameObject().getComponent<platform::Image>() : nullptr;
  image->texture = source ? source->texture : nullptr;
  image->setEnabled(source != nullptr);
}

}  // namespace accretion
