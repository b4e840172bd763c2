// The ring of recent snapshots and scrubbing through it.
#include "simulation/SandboxHistory.hpp"

#include "foundation/EventManager.hpp"
#include "platform/core/Describe.hpp"
#include "simulation/GravityManager.hpp"

#include <cmath>

namespace accretion {

namespace {

// Holds a ring of recent sandbox snapshots and puts the running sandbox back to one of them on
// request. After each frame's updates, onAfterUpdate either stays on a viewed moment while the
// clock stands still, or leaves it and captures once game time reaches m_nextCapture. m_first and
// m_count say which slots are live, with logical index 0 the oldest. The event handlers end the
// viewing after an edit, while m_restoring keeps a restore's own destroy events from doing the
// same. onCreate must have sized the slots before the first capture or view.
size_t bytesOf(const std::string& text) { return text.capacity() > 15 ? text.capacity() + 1 : 0; }

size_t bytesOf(const BodySnapshot& body) {
  return bytesOf(body.name) + bytesOf(body.look.surfaceMaterial) + bytesOf(body.rings.material) +
         bytesOf(body.clouds.material);
}

size_t bytesOf(const std::vector<BodySnapshot>& bodies) {
  // Counted by capacity, since reserved but unused records take memory too; the loop adds the
  // strings of the records in use.
  size_t bytes = bodies.capacity() * sizeof(BodySnapshot);
  for (const BodySnapshot& body : bodies) bytes += bytesOf(body);
  return bytes;
}

}  // namespace

void SandboxHistory::onCreate() {
  // Room for the most bodies the settings allow, and for a good undo stack,
  // up front: the frames that fill the ring for the first time then allocate
  // nothing either.
  m_slots.resize(kCapacity);
  for (SandboxSnapshot& slot : m_slots) {
    slot.bodies.reserve(kReservedBodies);
    slot.undoSizes.reserve(kReservedActions);
    slot.undoMembers.reserve(kReservedActions * 8);
  }
  m_scratch.indexOfHost.reserve(kReservedBodies);
  m_scratch.spareBodies.reserve(kReservedBodies);
}

void SandboxHistory::onStart() {
  EventManager::OnVectorUp.add(*this, &SandboxHistory::HandleOnVectorUp);
  EventManager::OnDestroyedObject.add(*this, &SandboxHistory::HandleOnDestroyedObject);
  EventManager::OnDestroyedAll.add(*this, &SandboxHistory::HandleOnDestroyedAll);
}

void SandboxHistory::onDestroy() {
  EventManager::OnVectorUp.remove(*this, &SandboxHistory::HandleOnVectorUp);
  EventManager::OnDestroyedObject.remove(*this, &SandboxHistory::HandleOnDestroyedObject);
  EventManager::OnDestroyedAll.remove(*this, &SandboxHistory::HandleOnDestroyedAll);
}

void SandboxHistory::onAfterUpdate() {
  const double now = app().time().time();
  if (m_viewing) {
    // Still at the viewed moment while the clock stands there.
    if (now == at(*m_viewing).time) return;
    // This also moves m_nextCapture back to the grid point after the viewed time, so the test
    // below already works with the new value.
    leaveViewedMoment();
  }
  if (now >= m_nextCapture) captureNow();
}

void SandboxHistory::captureNow() {
  const GravityManager* registry = GravityManager::Instance();
  if (!registry) return;
  if (m_viewing) leaveViewedMoment();
  // The slot is chosen before m_first moves. In a full ring it is the oldest one, which then
  // becomes the newest: with m_first 5 and 121 held, slot 5 is refilled and m_first becomes 6, so
  // index 120 maps to (6 + 120) % 121 = 5.
  const size_t slot = slotOf(m_count == kCapacity ? 0 : m_count);
  if (m_count == kCapacity) {
    m_first = (m_first + 1) % kCapacity;
  } else {
    ++m_count;
  }
  captureSandbox(*registry, m_slots[slot], m_scratch);
  const double now = m_slots[slot].time;
  // The next multiple of the interval strictly after now, so captures keep to the half-second grid
  // whatever the frame length: 12.37 gives (24 + 1) * 0.5 = 12.5, and exactly 12.5 gives 13.0.
  m_nextCapture = (std::floor(now / kInterval) + 1.0) * kInterval;
}

void SandboxHistory::viewAt(size_t index) {
  GravityManager* registry = GravityManager::Instance();
  if (!registry || index >= m_count) return;
  // When scrubbing from one moment to another m_viewing is still set, and the destroy events of
  // the restore would drop the later snapshots without this flag.
  m_restoring = true;
  restoreSandbox(*registry, at(index));
  m_restoring = false;
  m_viewing = index;
}

void SandboxHistory::leaveViewedMoment() {
  if (!m_viewing) return;
  // Only the count shrinks; the dropped slots keep their storage for coming captures. Leaving
  // index 40 keeps 41 snapshots, and the next capture becomes index 41.
  m_count = *m_viewing + 1;
  m_nextCapture = (std::floor(at(*m_viewing).time / kInterval) + 1.0) * kInterval;
  m_viewing.reset();
}

void SandboxHistory::clear() {
  m_first = 0;
  m_count = 0;
  m_viewing.reset();
  // Zero makes the next frame capture at once instead of waiting for a grid point of the old
  // clock.
  m_nextCapture = 0.0;
}

size_t SandboxHistory::memoryBytes() const {
  size_t bytes = m_slots.capacity() * sizeof(SandboxSnapshot);
  // Goes over all slots, not just the m_count live ones, because unused slots hold reserved
  // storage as well.
  for (const SandboxSnapshot& slot : m_slots) {
    bytes += bytesOf(slot.bodies) + slot.undoSizes.capacity() * sizeof(uint32_t) +
             slot.undoMembers.capacity() * sizeof(int32_t);
  }
  bytes += bytesOf(m_scratch.spareBodies) + m_scratch.indexOfHost.capacity() * sizeof(m_scratch.indexOfHost[0]);
  return bytes;
}

void SandboxHistory::HandleOnVectorUp(const EventArgs* /*args*/) { leaveViewedMoment(); }

void SandboxHistory::HandleOnDestroyedObject(const EventArgs* /*args*/) {
  if (!m_restoring) leaveViewedMoment();
}

void SandboxHistory::HandleOnDestroyedAll() {
  if (!m_restoring) leaveViewedMoment();
}

void SandboxHistory::describe(nlohmann::json& out) const {
  out["snapshots"] = m_count;
  out["viewing"] = m_viewing ? nlohmann::json(*m_viewing) : nlohmann::json(nullptr);
  out["from"] = m_count ? nlohmann::json(at(0).time) : nlohmann::json(nullptr);
  out["to"] = m_count ? nlohmann::json(at(m_count - 1).time) : nlohmann::json(nullptr);
}

}  // namespace accretion
