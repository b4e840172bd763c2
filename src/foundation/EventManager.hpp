// The event bus: thirteen static multicast lists through which the simulation
// tells the interface and the appearance what happened, and through which the
// input side hands a finished spawn gesture to the simulation. Every raise is
// synchronous: all handlers have run before the publisher goes on. A raise
// with no handler does nothing. Handlers receive the record as published; the
// three events raised without a record pass nullptr.
#pragma once

#include "foundation/EventArgs.hpp"
#include "platform/core/Event.hpp"

namespace accretion {

class EventManager {
 public:
  using ArgsEvent = platform::Event<const EventArgs*>;

  static inline ArgsEvent OnVectorUp;
  static inline ArgsEvent OnCollision;
  static inline ArgsEvent OnFusedObjects;
  static inline ArgsEvent OnChangeInputMode;
  static inline ArgsEvent OnUpdateCounter;
  static inline ArgsEvent OnCreatedObject;
  static inline ArgsEvent OnDestroyedObject;
  static inline ArgsEvent OnReachedMaxCount;
  static inline ArgsEvent OnRename;
  static inline platform::Event<> OnGridEnabled;
  static inline platform::Event<> OnGridDisabled;
  static inline platform::Event<> OnDestroyedAll;
  static inline platform::Event<bool> OnFollowObject;

  static void TriggerOnVectorUp(const EventArgs* args) { OnVectorUp.raise(args); }
  static void TriggerOnCollision(const EventArgs* args) { OnCollision.raise(args); }
  static void TriggerOnFusedObjects(const EventArgs* args) { OnFusedObjects.raise(args); }
  static void TriggerOnChangeInputMode(const EventArgs* args) { OnChangeInputMode.raise(args); }
  static void TriggerOnUpdateCounter(const EventArgs* args) { OnUpdateCounter.raise(args); }
  static void TriggerOnCreatedObject(const EventArgs* args) { OnCreatedObject.raise(args); }
  static void TriggerOnDestroyedObject(const EventArgs* args) { OnDestroyedObject.raise(args); }
  static void TriggerOnReachedMaxCount(const EventArgs* args) { OnReachedMaxCount.raise(args); }
  static void TriggerOnRename(const EventArgs* args) { OnRename.raise(args); }
  static void TriggerOnGridEnabled() { OnGridEnabled.raise(); }
  static void TriggerOnGridDisabled() { OnGridDisabled.raise(); }
  static void TriggerOnDestroyedAll() { OnDestroyedAll.raise(); }
  static void TriggerOnFollowObject(bool follow) { OnFollowObject.raise(follow); }
};

}  // namespace accretion
