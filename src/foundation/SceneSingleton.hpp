// Base of the components of which the loaded scene holds exactly one: the
// instance is found lazily on first use, never created, and found again after
// a scene change. Once the application quits, Instance() is empty and silent.
// What is found is remembered by the run (its runState), so each run finds
// its own.
#pragma once

#include "platform/core/Runtime.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Scene.hpp"

#include <string>

namespace accretion {

template <class T>
class SceneSingleton : public platform::Component {
 public:
  // The scene's T, or nullptr (logging "An instance of T is needed in the
  // scene, but there is none." while the application runs).
  static T* Instance() {
    platform::Runtime* app = platform::Runtime::current();
    if (!app) return nullptr;
    State& s = app->runState<State>();
    if (s.appIsQuitting) return nullptr;
    if (!s.instance && app->scene()) s.instance = app->scene()->template findObjectOfType<T>();
    if (!s.instance) {
      app->log().error("An instance of " + std::string(T::kTypeName) + " is needed in the scene, but there is none.");
      return nullptr;
    }
    return s.instance.get();
  }

 protected:
  void onApplicationQuit() final {
    State& s = app().template runState<State>();
    s.appIsQuitting = true;
    s.instance.reset();
  }

 private:
  struct State {
    platform::Ref<T> instance;
    bool appIsQuitting = false;
  };
};

}  // namespace accretion
