// The recent past of the sandbox: a snapshot every 0.5 s of game time, kept in
// a ring that covers the last 60 s, for the timeline to scrub through.
//
// Captures happen after each frame's updates, in the first frame whose game
// time reaches the next half second; a stopped clock records nothing. The ring
// owns its snapshots for the whole run, so once every slot has been filled at
// the largest body count seen a capture allocates nothing.
//
// Viewing an older moment (viewAt) restores it and keeps the later snapshots,
// so the user can scrub back and forth. The later ones are dropped as soon as
// the sandbox leaves that moment: time runs on from it, or the user creates or
// deletes something there; the recording then goes on from that moment.
#pragma once

#include "foundation/EventArgs.hpp"
#include "foundation/SceneSingleton.hpp"
#include "simulation/SandboxSnapshot.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace accretion {

class SandboxHistory final : public SceneSingleton<SandboxHistory> {
  ACCRETION_COMPONENT(SandboxHistory)

 public:
  static constexpr double kInterval = 0.5;  // game seconds between snapshots
  static constexpr double kSpan = 60.0;     // game seconds covered
  static constexpr size_t kCapacity = static_cast<size_t>(kSpan / kInterval) + 1;
  // The settings' largest maximum number of bodies, and undo actions.
  static constexpr size_t kReservedBodies = 250;
  static constexpr size_t kReservedActions = 128;

  // Snapshots held, the oldest first.
  size_t size() const { return m_count; }
  const SandboxSnapshot& at(size_t index) const { return m_slots[slotOf(index)]; }
  // The snapshot being viewed after a scrub, if any.
  std::optional<size_t> viewing() const { return m_viewing; }
  // Restores snapshot `index` and keeps the later ones until the sandbox
  // leaves it. Out of range does nothing.
  void viewAt(size_t index);
  // Records the sandbox now (also done by the frame; for tests and saves).
  void captureNow();
  // Forgets everything (a sandbox opened from a file starts a new past).
  void clear();
  // Bytes held by the snapshots, their bodies and the scratch of capture.
  size_t memoryBytes() const;

  void describe(nlohmann::json& out) const override;

 protected:
  void onCreate() override;
  void onStart() override;
  void onAfterUpdate() override;
  void onDestroy() override;

 private:
  size_t slotOf(size_t index) const { return (m_first + index) % kCapacity; }
  // The sandbox left the viewed moment: what came after it is no more.
  void leaveViewedMoment();
  void HandleOnVectorUp(const EventArgs* args);
  void HandleOnDestroyedObject(const EventArgs* args);
  void HandleOnDestroyedAll();

  std::vector<SandboxSnapshot> m_slots;
  SnapshotScratch m_scratch;
  size_t m_first = 0;
  size_t m_count = 0;
  double m_nextCapture = 0.0;
  std::optional<size_t> m_viewing;
  bool m_restoring = false;  // the events of a restore are no edit
};

}  // namespace accretion
