// The process-wide id table behind every Ref.
#include "platform/Object.hpp"

#include <vector>

namespace platform {

namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Function-local statics so that objects made during static initialisation
// (none today) would still find a table.
std::vector<Slot>& slots() {
  static std::vector<Slot> table(1);  // index 0 is never used
  return table;
}

std::vector<uint32_t>& freeSlots() {
  static std::vector<uint32_t> free;
  return free;
}

}  // namespace

Object::Object() {
  auto& table = slots();
  auto& free = freeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(table.size());
    table.push_back({});
  }
  table[index].object = this;
  m_id = {index, table[index].generation};
}

Object::~Object() {
  auto& slot = slots()[m_id.index];
  slot.object = nullptr;
  // Generation 0 means "empty", so skip it when the counter wraps.
  if (++slot.generation == 0) slot.generation = 1;
  freeSlots().push_back(m_id.index);
}

Object* Object::find(ObjectId id) {
  if (id.empty()) return nullptr;
  const auto& table = slots();
  if (id.index >= table.size()) return nullptr;
  const Slot& slot = table[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace platform
