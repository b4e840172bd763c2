// Resuming and ending step sequences and delayed invocations.
#include "platform/core/Sequence.hpp"

#include "platform/core/Component.hpp"
#include "platform/core/SceneObject.hpp"

#include <algorithm>

namespace platform {

// Sequence is the sole owner of a coroutine handle until start() releases it into an entry of
// SequenceRunner, which destroys it from then on. resume() runs a body to its next co_await, then
// reads the promise to learn what it waits for. resumeFrame() and resumeEndOfFrame() pick the
// entries whose wait is over. Ending an entry has two steps: stopRequested marks it, and compact()
// later destroys the coroutine and erases the entry, because a body may itself start or stop
// sequences while the list is being walked.
Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (m_handle) m_handle.destroy();
    m_handle = std::exchange(other.m_handle, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (m_handle) m_handle.destroy();
}

SequenceRunner::~SequenceRunner() { clear(); }

void SequenceRunner::clear() {
  for (Entry& entry : m_entries) {
    if (entry.handle) entry.handle.destroy();
  }
  m_entries.clear();
  m_invocations.clear();
}

// Owners are kept as ids and looked up afresh, so an id that no longer yields a Component simply
// counts as unable to run.
bool SequenceRunner::ownerCanRun(ObjectId owner) {
  auto* component = dynamic_cast<Component*>(Object::find(owner));
  return component && component->gameObject().activeInHierarchy();
}

void SequenceRunner::start(ObjectId owner, Sequence sequence, double gameTime, int64_t frame) {
  Sequence::Handle handle = sequence.release();
  if (!handle) return;
  m_entries.push_back({handle, owner});
  resume(m_entries.size() - 1, gameTime, frame);
  compact();
}

// Touches sequences only; delayed invocations of the same owner stay queued.
void SequenceRunner::stopAll(ObjectId owner) {
  for (Entry& entry : m_entries) {
    if (entry.owner == owner) entry.stopRequested = true;
  }
  compact();
}

void SequenceRunner::invoke(ObjectId owner, std::function<void()> action, double dueTime) {
  m_invocations.push_back({owner, std::move(action), dueTime});
}

bool SequenceRunner::resume(size_t index, double gameTime, int64_t frame) {
  m_entries[index].running = true;
  Sequence::Handle handle = m_entries[index].handle;
  ++m_resumeDepth;
  handle.resume();
  --m_resumeDepth;
  // The vector may have grown while the body ran: index again.
  Entry& entry = m_entries[index];
  entry.running = false;
  // Control returned from the final suspend point: the frame still exists and is left for
  // compact() to destroy.
  if (handle.done()) {
    entry.stopRequested = true;
    return false;
  }
  entry.frameSet = frame;
  if (handle.promise().wait == WaitKind::Seconds) entry.resumeAt = gameTime + handle.promise().seconds;
  return true;
}

void SequenceRunner::resumeFrame(double gameTime, int64_t frame) {
  // The count is taken first, so sequences started by a resumed body are not visited in this pass.
  const size_t count = m_entries.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = m_entries[i];
    if (entry.stopRequested) continue;
    if (!ownerCanRun(entry.owner)) {
      entry.stopRequested = true;
      continue;
    }
    const WaitKind wait = entry.handle.promise().wait;
    // A wait begun in frame 7 is not due before frame 8, even waitSeconds(0). With
    // waitSeconds(0.5) begun at game time 10, resumeAt is 10.5.
    const bool due = entry.frameSet < frame &&
                     (wait == WaitKind::NextFrame || (wait == WaitKind::Seconds && gameTime >= entry.resumeAt));
    if (due) resume(i, gameTime, frame);
  }
  compact();

  const size_t invocationCount = m_invocations.size();
  for (size_t i = 0; i < invocationCount; ++i) {
    if (!m_invocations[i].action || gameTime < m_invocations[i].dueTime) continue;
    // The action is moved out before it runs, since it may call invoke() and make the vector
    // reallocate. The emptied slot is what the erase below looks for.
    auto action = std::move(m_invocations[i].action);
    m_invocations[i].action = nullptr;
    // Unlike a sequence, an invocation needs its owner to exist but not to be active.
    if (Object::find(m_invocations[i].owner)) action();
  }
  std::erase_if(m_invocations, [](const Invocation& invocation) { return !invocation.action; });
}

void SequenceRunner::resumeEndOfFrame(double gameTime, int64_t frame) {
  const size_t count = m_entries.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = m_entries[i];
    if (entry.stopRequested || entry.handle.promise().wait != WaitKind::EndOfFrame) continue;
    if (!ownerCanRun(entry.owner)) {
      entry.stopRequested = true;
      continue;
    }
    resume(i, gameTime, frame);
  }
  compact();
}

size_t SequenceRunner::runningCount() const {
  return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                           [](const Entry& entry) { return !entry.stopRequested; }));
}

void SequenceRunner::compact() {
  // Entries are erased only when no sequence body is on the stack: a body may
  // start or stop sequences, and the loops above walk the vector by index. A
  // sequence that asked to stop itself is destroyed once it returned control.
  if (m_resumeDepth > 0) return;
  std::erase_if(m_entries, [](Entry& entry) {
    if (!entry.stopRequested || entry.running) return false;
    entry.handle.destroy();
    return true;
  });
}

}  // namespace platform

