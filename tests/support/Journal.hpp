// A component that writes every lifecycle hook it receives into a shared
// journal ("name:hook"), for tests of the frame order.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/core/SceneObject.hpp"

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

using Journal = std::vector<std::string>;

// Each hook appends "label:hook" to a journal held by reference, so several components can share
// one and the order between them can be compared. The entry is written before the optional
// callback runs, so whatever the callback records comes after it. Switching recordSteps off
// silences the physics, update and afterUpdate entries but leaves their callbacks running.
class JournalComponent : public platform::Component {
  ACCRETION_COMPONENT(JournalComponent)

 public:
  JournalComponent(Journal& journal, std::string label) : m_journal(journal), m_label(std::move(label)) {}

  // Optional extra behaviour per hook.
  std::function<void()> whenUpdated;
  std::function<void()> whenStarted;
  std::function<void()> whenPhysicsStep;
  std::function<void(platform::Collider&)> whenTriggered;
  bool recordSteps = true;  // physics steps, updates and after-updates

  const std::string& label() const { return m_label; }

 protected:
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override {
    note("start");
    if (whenStarted) whenStarted();
  }
  void onPhysicsStep() override {
    if (recordSteps) note("physics");
    if (whenPhysicsStep) whenPhysicsStep();
  }
  void onTriggerContact(platform::Collider& other) override {
    // Adds the other object's name, so a component labelled "a" touching an object "b" writes
    // "a:trigger:b".
    note("trigger:" + other.gameObject().name());
    if (whenTriggered) whenTriggered(other);
  }
  void onUpdate() override {
    if (recordSteps) note("update");
    if (whenUpdated) whenUpdated();
  }
  void onAfterUpdate() override {
    if (recordSteps) note("afterUpdate");
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  // One hook serves both directions; the flag decides which word is written.
  void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
  void onApplicationQuit() override { note("quit"); }

 private:
  void note(const std::string& hook) { m_journal.push_back(m_label + ":" + hook); }
  // The journal must outlive the component, since onDestroy still writes to it.
  Journal& m_journal;
  std::string m_label;
};

}  // namespace testing_support
