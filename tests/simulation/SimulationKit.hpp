// Shared pieces of the simulation tests: the real main scene emptied of its
// start-up bodies, a recorder of the event bus, and one-step helpers.
#pragma once

#include "support/GameFixture.hpp"

#include "foundation/EventManager.hpp"
#include "foundation/ObjectData.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/core/SceneObject.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SceneSettings.hpp"
#include "simulation/UndoManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace simulation_tests {

using platform::Vec3;

// The display name of a body's host object (its scene-object name when it has none).
inline std::string displayName(const platform::SceneObject* object) {
  if (!object) return "none";
  if (const auto* data = object->getComponent<accretion::ObjectData>()) return data->name;
  return object->name();
}

// Writes the simulation's bus traffic in the order the events are raised:
// "Event" or "Event:<display name>". It is not a scene component, so it can
// subscribe before the scene exists and be the first handler of every list:
// a raise nested in another handler then shows up after the raise that caused it.
class BusJournal final : public platform::Object {
 public:
  std::vector<std::string> entries;

  BusJournal() {
    using E = accretion::EventManager;
    E::OnCollision.add(*this, &BusJournal::collision);
    E::OnFusedObjects.add(*this, &BusJournal::fused);
    E::OnUpdateCounter.add(*this, &BusJournal::counter);
    E::OnCreatedObject.add(*this, &BusJournal::created);
    E::OnDestroyedObject.add(*this, &BusJournal::destroyed);
    E::OnReachedMaxCount.add(*this, &BusJournal::reachedMax);
    E::OnGridEnabled.add(*this, &BusJournal::gridOn);
    E::OnGridDisabled.add(*this, &BusJournal::gridOff);
    E::OnDestroyedAll.add(*this, &BusJournal::destroyedAll);
    E::OnFollowObject.add(*this, &BusJournal::follow);
  }
  ~BusJournal() override {
    using E = accretion::EventManager;
    E::OnCollision.remove(*this, &BusJournal::collision);
    E::OnFusedObjects.remove(*this, &BusJournal::fused);
    E::OnUpdateCounter.remove(*this, &BusJournal::counter);
    E::OnCreatedObject.remove(*this, &BusJournal::created);
    E::OnDestroyedObject.remove(*this, &BusJournal::destroyed);
    E::OnReachedMaxCount.remove(*this, &BusJournal::reachedMax);
    E::OnGridEnabled.remove(*this, &BusJournal::gridOn);
    E::OnGridDisabled.remove(*this, &BusJournal::gridOff);
    E::OnDestroyedAll.remove(*this, &BusJournal::destroyedAll);
    E::OnFollowObject.remove(*this, &BusJournal::follow);
  }
  std::string_view typeName() const override { return "BusJournal"; }

  size_t count(const std::string& entry) const {
    return static_cast<size_t>(std::count(entries.begin(), entries.end(), entry));
  }
  size_t countPrefix(const std::string& prefix) const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
  }
  // The entries without those of OnFollowObject, for tests of the other events.
  std::vector<std::string> withoutFollow() const {
    std::vector<std::string> kept;
    for (const auto& e : entries) {
      if (e.rfind("FollowObject", 0) != 0) kept.push_back(e);
    }
    return kept;
  }

 private:
  using Args = const accretion::EventArgs*;
  void note(std::string event, Args args) {
    if (args && args->sender) {
      event += ':';
      event += displayName(args->sender.get());
    }
    entries.push_back(std::move(event));
  }
  void collision(Args args) {
    std::string entry = "Collision:";
    entry += displayName(args ? args->sender.get() : nullptr);
    entry += '>';
    entry += displayName(args ? args->sender2.get() : nullptr);
    entries.push_back(std::move(entry));
  }
  void fused(Args args) { note("FusedObjects", args); }
  void counter(Args args) {
    EXPECT_EQ(args, nullptr) << "OnUpdateCounter carries no record";
    entries.push_back("UpdateCounter");
  }
  void created(Args args) { note("CreatedObject", args); }
  void destroyed(Args args) {
    // The removed body is still readable while the handlers run.
    EXPECT_TRUE(args && args->sender) << "OnDestroyedObject names its body";
    note("DestroyedObject", args);
  }
  void reachedMax(Args args) {
    EXPECT_EQ(args, nullptr) << "OnReachedMaxCount carries no record";
    entries.push_back("ReachedMaxCount");
  }
  void gridOn() { entries.push_back("GridEnabled"); }
  void gridOff() { entries.push_back("GridDisabled"); }
  void destroyedAll() { entries.push_back("DestroyedAll"); }
  void follow(bool following) { entries.push_back(following ? "FollowObject:true" : "FollowObject:false"); }
};

// The main scene with its start-up system removed, for tests that place their own bodies.
class EmptyWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    game.clearBodies();
    bus.entries.clear();
  }

  accretion::GravityManager& registry() { return game.registry(); }

  // A named body through the registry; fails the test when refused.
  accretion::GravityForce& body(float mass, Vec3 position, Vec3 velocity = Vec3{0.0f}, const std::string& name = {}) {
    accretion::GravityForce* made = game.createBody(mass, position, velocity, name);
    EXPECT_NE(made, nullptr) << "creation of a body of mass " << mass << " was refused";
    return *made;
  }

  // Exactly one physics step of `dt` over the scene, after the start of anything new.
  void step(float dt = 0.01f) {
    game.scene().runStarts();
    game.app().physics().step(game.scene(), dt);
  }

  // One frame in which no physics step runs: starts and per-frame updates only.
  void frameWithoutPhysics() {
    platform::Time& time = game.app().time();
    const float scale = time.timeScale();
    time.setTimeScale(0.0f);
    game.frame();
    time.setTimeScale(scale);
  }

  size_t undoDepth() { return accretion::UndoManager::Instance().ActionsStack().size(); }

  BusJournal bus;  // before the scene, so that it hears every raise first
  testing_support::GameFixture game;
};

inline Vec3 velocityOf(const accretion::GravityForce& body) { return body.myRigidbody->velocity(); }
inline float massOf(const accretion::GravityForce& body) { return body.myRigidbody->mass(); }
inline accretion::GravityForce* gravityOf(const platform::Ref<platform::SceneObject>& object) {
  return object ? object->getComponent<accretion::GravityForce>() : nullptr;
}

}  // namespace simulation_tests
