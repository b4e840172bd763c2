// The process-wide id table behind every Ref.
#include "platform/core/Object.hpp"

namespace platform {

Object::Object() {
  if (s_slots.empty()) s_slots.emplace_back();  // index 0 stays unused
  uint32_t index;
  if (!s_freeSlots.empty()) {
    index = s_freeSlots.back();
    s_freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(s_slots.size());
    s_slots.emplace_back();
  }
  s_slots[index].object = this;
  m_id = {index, s_slots[index].generation};
}

Object::~Object() {
  Slot& slot = s_slots[m_id.index];
  slot.object = nullptr;
  // Generation 0 means "empty", so skip it when the counter wraps.
  if (++slot.generation == 0) slot.generation = 1;
  s_freeSlots.push_back(m_id.index);
  ++s_destroyedCount;
}

}  // namespace platform
