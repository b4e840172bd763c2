// Multicast callback lists whose handlers are methods bound to their
// subscribing object, so a subscriber removes exactly the handler it added.
//
// A raise calls the handlers in the order they were added, on a snapshot taken
// when the raise begins: handlers added during the raise run from the next
// raise on, handlers removed during it still run in it. A handler whose
// subscriber has been destroyed is skipped (and dropped), so a list never calls
// into freed memory. Adding the same handler twice makes it run twice.
#pragma once

#include "platform/core/Object.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

namespace platform {

template <class... Args>
class Event {
 public:
  template <class C>
  void add(C& subscriber, void (C::*method)(Args...)) {
    static_assert(std::is_base_of_v<Object, C>, "subscribers are runtime objects");
    prune();
    m_handlers.push_back({static_cast<Object&>(subscriber).id(), keyOf(method), &call<C>});
  }

  // Removes the most recently added matching handler; false when none matched.
  template <class C>
  bool remove(C& subscriber, void (C::*method)(Args...)) {
    const ObjectId id = static_cast<Object&>(subscriber).id();
    const MethodKey key = keyOf(method);
    for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it) {
      if (it->subscriber == id && it->method == key && it->thunk == &call<C>) {
        m_handlers.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }

  template <class C>
  bool contains(const C& subscriber, void (C::*method)(Args...)) const {
    const ObjectId id = static_cast<const Object&>(subscriber).id();
    const MethodKey key = keyOf(method);
    return std::any_of(m_handlers.begin(), m_handlers.end(),
                       [&](const Handler& h) { return h.subscriber == id && h.method == key; });
  }

  void raise(Args... args) const {
    if (m_handlers.empty()) return;
    const std::vector<Handler> snapshot = m_handlers;
    for (const Handler& handler : snapshot) {
      if (Object* subscriber = Object::find(handler.subscriber)) handler.thunk(*subscriber, handler.method, args...);
    }
  }

  // Live handlers (those of destroyed subscribers not counted).
  size_t size() const {
    return static_cast<size_t>(std::count_if(m_handlers.begin(), m_handlers.end(),
                                             [](const Handler& h) { return Object::find(h.subscriber) != nullptr; }));
  }
  bool empty() const { return size() == 0; }
  void clear() { m_handlers.clear(); }

 private:
  struct Placeholder {
    void method();
  };
  using MethodKey = std::array<unsigned char, sizeof(void (Placeholder::*)())>;
  using Thunk = void (*)(Object&, const MethodKey&, Args...);

  struct Handler {
    ObjectId subscriber;
    MethodKey method;
    Thunk thunk;
  };

  template <class C>
  static MethodKey keyOf(void (C::*method)(Args...)) {
    static_assert(sizeof(method) == sizeof(MethodKey), "member function pointers have one size here");
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(method));
    return key;
  }

  template <class C>
  static void call(Object& subscriber, const MethodKey& key, Args... args) {
    void (C::*method)(Args...);
    std::memcpy(&method, key.data(), sizeof(method));
    (static_cast<C&>(subscriber).*method)(args...);
  }

  void prune() {
    std::erase_if(m_handlers, [](const Handler& h) { return Object::find(h.subscriber) == nullptr; });
  }

  std::vector<Handler> m_handlers;
};

}  // namespace platform
