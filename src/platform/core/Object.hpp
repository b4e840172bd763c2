// Identity of runtime objects (scene objects and components) and the handles
// through which everyone else refers to them.
//
// Every `Object` gets an `ObjectId` {index, generation} in one process-wide
// table when it is constructed. A `Ref<T>` holds only that id; reading it looks
// the id up, so a handle to a destroyed object reads empty instead of dangling.
// Slots are reused with a bumped generation, so an old handle never aliases a
// new object. The table holds no ownership: scenes own their objects.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 means "no object"

  bool empty() const { return generation == 0; }
  uint64_t packed() const { return (uint64_t{generation} << 32) | index; }
  static ObjectId unpack(uint64_t key) {
    return {static_cast<uint32_t>(key & 0xffffffffu), static_cast<uint32_t>(key >> 32)};
  }
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return m_id; }
  // Type name as shown in dumps and logs ("GravityManager").
  virtual std::string_view typeName() const = 0;

  // Grows by one each time an object is destroyed: while it stays the same,
  // every pointer to a live object is still good. Counted for the process,
  // like the table of handles it goes with: a handle from one run must read
  // empty in the next.
  static uint64_t destroyedCount() { return s_destroyedCount; }

  // The live object with this id, or nullptr. Inline: every handle read comes here.
  static Object* find(ObjectId id) {
    if (id.empty() || id.index >= s_slots.size()) return nullptr;
    const Slot& slot = s_slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  // Constant-initialised, so the table exists before any object is made and
  // outlives every object held in a static. Index 0 is never used. Where the
  // standard vector cannot be constant-initialised (libc++ before 15, in the
  // browser build) they are made before main, which is soon enough as long
  // as no object is made by a static initialiser.
#if defined(__cpp_lib_constexpr_vector)
  static inline constinit std::vector<Slot> s_slots;
  static inline constinit std::vector<uint32_t> s_freeSlots;
#else
  static inline std::vector<Slot> s_slots;
  static inline std::vector<uint32_t> s_freeSlots;
#endif
  static inline uint64_t s_destroyedCount = 0;

  ObjectId m_id;
};

// Handle to an object of type T (T derives from Object). Empty when default
// constructed, made from nullptr, or when the target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : m_id(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
  Ref(T& target) : m_id(static_cast<const Object&>(target).id()) {}
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& other) : m_id(other.id()) {}

  // The target, or nullptr once it is destroyed.
  T* get() const { return static_cast<T*>(Object::find(m_id)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  ObjectId id() const { return m_id; }
  void reset() { m_id = {}; }

  // Two handles are equal when they name the same object (or are both unset).
  template <class U>
  bool operator==(const Ref<U>& other) const { return m_id == other.id(); }
  bool operator==(const T* other) const { return other ? m_id == static_cast<const Object*>(other)->id() : !get(); }
  bool operator==(std::nullptr_t) const { return !get(); }

 private:
  ObjectId m_id;
};

// Safe downcast of an object to T (nullptr when it is not a T).
template <class T>
T* objectCast(Object* object) {
  return dynamic_cast<T*>(object);
}

}  // namespace platform
