// Listener lists of the interface controls, added and removed by id.
//
// A button's onClick, a toggle's onValueChanged and the like hold callbacks
// that code adds and later removes by the id it got.
// invoke() calls the listeners in the order they were added. A listener added
// during an invocation runs from the next invocation on; a listener removed
// during an invocation does not run after its removal. Invocations may nest.
// A listener bound to a runtime object (addListener(object, &Type::method), or
// addListener(object, callable taking the object)) is skipped once that object
// is destroyed, and dropped when the list next grows.
// This runtime has no authored (persistent) listeners, so removeAllListeners()
// removes every listener that code added. Invoking allocates nothing.
#pragma once

#include "platform/core/Object.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// Names one added listener; 0 is never a listener. Unique for the process.
using ListenerId = uint64_t;

inline ListenerId nextListenerId() {
  static ListenerId last = 0;
  return ++last;
}

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Adds a plain callback (a lambda); an empty function adds nothing and returns 0.
  ListenerId addListener(Listener listener) { return add(std::move(listener), ObjectId{}); }

  // Adds `call` bound to `subscriber`: a method of it (&Type::method) or a
  // callable that takes it first ([](Type& self, Args...) {...}). The list
  // holds a handle, never the subscriber itself, so the listener is skipped
  // once the subscriber is destroyed.
  template <class C, class F>
    requires std::is_invocable_v<const F&, C&, Args...>
  ListenerId addListener(C& subscriber, F call) {
    static_assert(std::is_base_of_v<Object, C>, "subscribers are runtime objects");
    const Ref<C> target(subscriber);
    return add([target, call = std::move(call)](Args... args) {
      if (C* live = target.get()) std::invoke(call, *live, args...);
    }, static_cast<Object&>(subscriber).id());
  }

  // False when no listener has that id.
  bool removeListener(ListenerId id) {
    if (id == 0) return false;
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
      if (it->id != id) continue;
      if (m_depth > 0) {
        it->id = 0;  // erased once the outermost invocation ends
      } else {
        m_listeners.erase(it);
      }
      return true;
    }
    return std::erase_if(m_added, [id](const Entry& entry) { return entry.id == id; }) > 0;
  }

  void removeAllListeners() {
    m_added.clear();
    if (m_depth > 0) {
      for (Entry& entry : m_listeners) entry.id = 0;
    } else {
      m_listeners.clear();
    }
  }

  void invoke(Args... args) {
    ++m_depth;
    // Additions wait in m_added while invoking, so the vector never moves
    // under the listener that is running.
    const size_t count = m_listeners.size();
    for (size_t i = 0; i < count; ++i) {
      Entry& entry = m_listeners[i];
      if (entry.id != 0 && alive(entry)) entry.call(args...);
    }
    if (--m_depth == 0) settle();
  }

  // Listeners that would run (those of destroyed subscribers not counted).
  size_t listenerCount() const {
    auto live = [](const Entry& entry) { return entry.id != 0 && alive(entry); };
    return static_cast<size_t>(std::count_if(m_listeners.begin(), m_listeners.end(), live) +
                               std::count_if(m_added.begin(), m_added.end(), live));
  }

 private:
  struct Entry {
    ListenerId id = 0;
    Listener call;
    ObjectId owner;  // empty for plain callbacks
  };

  static bool alive(const Entry& entry) { return entry.owner.empty() || Object::find(entry.owner) != nullptr; }

  ListenerId add(Listener listener, ObjectId owner) {
    if (!listener) return 0;
    const ListenerId id = nextListenerId();
    if (m_depth > 0) {
      m_added.push_back({id, std::move(listener), owner});
    } else {
      std::erase_if(m_listeners, [](const Entry& entry) { return !alive(entry); });
      m_listeners.push_back({id, std::move(listener), owner});
    }
    return id;
  }

  void settle() {
    std::erase_if(m_listeners, [](const Entry& entry) { return entry.id == 0; });
    for (Entry& entry : m_added) m_listeners.push_back(std::move(entry));
    m_added.clear();
  }

  std::vector<Entry> m_listeners;
  std::vector<Entry> m_added;  // added during an invocation
  int m_depth = 0;
};

}  // namespace platform
