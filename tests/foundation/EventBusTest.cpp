// The event bus: ordering, removal, empty payloads, dead subscribers.
#include "support/TestApp.hpp"

#include "foundation/EventManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using accretion::EventArgs;
using accretion::EventManager;
using testing::ElementsAre;
using testing_support::TestApp;

namespace {

// Checks the event bus with a component that writes the calls it gets into a journal, so that
// their order and number can be compared as text. A test makes listeners in the scene of a
// TestApp, subscribes their member functions to the lists of EventManager, and raises events
// through the Trigger functions. The lists are static and outlive the app, so a test takes its
// live handlers out again before it ends. The journal is declared before the app and so outlives
// the listeners that point to it.
class Listener : public platform::Component {
  ACCRETION_COMPONENT(Listener)
 public:
  // Points to a vector the test owns. It has to be set before a handler that writes to it runs,
  // which makeListener sees to.
  std::vector<std::string>* journal = nullptr;
  std::string label;
  bool sawNullPayload = false;
  std::string senderPosition;

  void HandleOnCreatedObject(const EventArgs* args) {
    // A null payload and a record without a sender both end in ":none".
    journal->push_back(label + (args && args->sender ? ":" + args->sender->name() : ":none"));
  }
  void HandleOnUpdateCounter(const EventArgs* args) {
    sawNullPayload = args == nullptr;
    journal->push_back(label + ":counter");
  }
  // Dereferences the payload and its sender unchecked, so it may only hear events raised with
  // both. The cast drops the fraction: 42.0f becomes "42".
  void HandleOnDestroyedObject(const EventArgs* args) {
    const platform::Vec3 p = args->sender->transform().position();
    senderPosition = std::to_string(static_cast<int>(p.x));
  }
  void HandleOnFollowObject(bool follow) { journal->push_back(label + (follow ? ":follow" : ":unfollow")); }
  void HandleOnGridEnabled() { journal->push_back(label + ":grid"); }
};

Listener& makeListener(TestApp& test, std::vector<std::string>& journal, const std::string& label) {
  auto& listener = test.scene().createObject(label).addComponent<Listener>();
  listener.journal = &journal;
  listener.label = label;
  return listener;
}

}  // namespace

// No app exists here, so raising must work without a run, with an empty record as well as with a
// null one.
TEST(EventBusTest, RaisingWithoutSubscribersDoesNothing) {
  EventArgs args;
  EventManager::TriggerOnVectorUp(&args);
  EventManager::TriggerOnCollision(&args);
  EventManager::TriggerOnFusedObjects(&args);
  EventManager::TriggerOnChangeInputMode(nullptr);
  EventManager::TriggerOnUpdateCounter(nullptr);
  EventManager::TriggerOnCreatedObject(&args);
  EventManager::TriggerOnDestroyedObject(&args);
  EventManager::TriggerOnReachedMaxCount(nullptr);
  EventManager::TriggerOnRename(&args);
  EventManager::TriggerOnGridEnabled();
  EventManager::TriggerOnGridDisabled();
  EventManager::TriggerOnDestroyedAll();
  EventManager::TriggerOnFollowObject(true);
  SUCCEED();
}

TEST(EventBusTest, HandlersRunInSubscriptionOrderAndRemovalTakesExactlyOne) {
  std::vector<std::string> journal;
  TestApp test;
  Listener& a = makeListener(test, journal, "a");
  Listener& b = makeListener(test, journal, "b");
  // b subscribes first although a was made first, so the expected order can only come from the
  // subscriptions.
  EventManager::OnFollowObject.add(b, &Listener::HandleOnFollowObject);
  EventManager::OnFollowObject.add(a, &Listener::HandleOnFollowObject);
  EventManager::OnFollowObject.add(a, &Listener::HandleOnFollowObject);  // twice: runs twice
  EventManager::OnGridEnabled.add(a, &Listener::HandleOnGridEnabled);
  EventManager::TriggerOnFollowObject(true);
  EXPECT_THAT(journal, ElementsAre("b:follow", "a:follow", "a:follow"));

  journal.clear();
  // One of a's two equal entries goes and the other stays, so the next event reaches b once and a
  // once.
  EXPECT_TRUE(EventManager::OnFollowObject.remove(a, &Listener::HandleOnFollowObject));
  EventManager::TriggerOnFollowObject(false);
  EXPECT_THAT(journal, ElementsAre("b:unfollow", "a:unfollow"));

  journal.clear();
  EXPECT_TRUE(EventManager::OnFollowObject.remove(a, &Listener::HandleOnFollowObject));
  // Both entries of a are gone by now; removing a handler that is not in the list returns false
  // and leaves b in place.
  EXPECT_FALSE(EventManager::OnFollowObject.remove(a, &Listener::HandleOnFollowObject));
  EXPECT_TRUE(EventManager::OnFollowObject.remove(b, &Listener::HandleOnFollowObject));
  EventManager::TriggerOnFollowObject(true);
  EventManager::TriggerOnGridEnabled();
  EXPECT_THAT(journal, ElementsAre("a:grid")) << "other lists keep their handlers";
  EventManager::OnGridEnabled.remove(a, &Listener::HandleOnGridEnabled);
}

TEST(EventBusTest, RecordlessEventsPassAnEmptyPayload) {
  std::vector<std::string> journal;
  TestApp test;
  Listener& a = makeListener(test, journal, "a");
  EventManager::OnUpdateCounter.add(a, &Listener::HandleOnUpdateCounter);
  EventManager::TriggerOnUpdateCounter(nullptr);
  // The flag starts as false, so true shows both that the handler ran and that it was given null.
  EXPECT_TRUE(a.sawNullPayload);
  EventManager::OnUpdateCounter.remove(a, &Listener::HandleOnUpdateCounter);
}

TEST(EventBusTest, ADestroyedObjectIsStillReadableWhileHandlersRun) {
  std::vector<std::string> journal;
  TestApp test;
  Listener& a = makeListener(test, journal, "a");
  platform::SceneObject& body = test.scene().createObject("body");
  body.transform().setPosition({42.0f, 0.0f, 0.0f});
  EventManager::OnDestroyedObject.add(a, &Listener::HandleOnDestroyedObject);
  // No frame runs between destroy and the event, so the body is marked for destruction but its
  // transform can still be read.
  test.scene().destroy(body);
  EventArgs args;
  args.sender = body;
  EventManager::TriggerOnDestroyedObject(&args);
  EXPECT_EQ(a.senderPosition, "42");
  EventManager::OnDestroyedObject.remove(a, &Listener::HandleOnDestroyedObject);
}

TEST(EventBusTest, HandlersOfDestroyedSubscribersNeverRun) {
  std::vector<std::string> journal;
  TestApp test;
  Listener& gone = makeListener(test, journal, "gone");
  Listener& kept = makeListener(test, journal, "kept");
  EventManager::OnCreatedObject.add(gone, &Listener::HandleOnCreatedObject);
  EventManager::OnCreatedObject.add(kept, &Listener::HandleOnCreatedObject);
  test.scene().destroy(gone.gameObject());
  // The frame carries the destruction out, so the event is raised when the first subscriber no
  // longer exists.
  test.frame();
  EventArgs args;
  EventManager::TriggerOnCreatedObject(&args);
  EXPECT_THAT(journal, ElementsAre("kept:none"));
  // The dead subscriber's entry has left the list without a call to remove.
  EXPECT_EQ(EventManager::OnCreatedObject.size(), 1u);
  EventManager::OnCreatedObject.remove(kept, &Listener::HandleOnCreatedObject);
}
