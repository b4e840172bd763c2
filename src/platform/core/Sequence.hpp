// Step sequences: C++20 coroutines that a component starts and that wait for
// the next frame, for the end of the frame, or for seconds of game time.
//
//   Sequence Fade() {
//     co_await waitSeconds(0.5f);   // game time: never resumes while paused
//     co_await waitEndOfFrame();    // after drawing, once destroyed objects are gone
//     co_await waitNextFrame();     // after the next frame's updates
//   }
//   startSequence(Fade());
//
// A sequence runs at once up to its first wait. The SequenceRunner resumes it
// only while the component that started it is alive and its object active;
// destroying the component or deactivating its object ends the sequence.
#pragma once

#include "platform/core/Object.hpp"

#include <exception>
#include <functional>
#include <utility>
#include <vector>

// libc++ before 14 (the browser build's) has coroutines only under their
// experimental name.
#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace platform::coro
#else
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace platform::coro
#endif

namespace platform {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds };

class Sequence {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds = 0.0f;

    Sequence get_return_object() { return Sequence{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle handle) : m_handle(handle) {}
  Sequence(Sequence&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Sequence& operator=(Sequence&& other) noexcept;
  ~Sequence();

  // Hands the coroutine over (the caller destroys it).
  Handle release() { return std::exchange(m_handle, {}); }

 private:
  Handle m_handle;
};

struct WaitAwaiter {
  WaitKind kind;
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const noexcept {
    handle.promise().wait = kind;
    handle.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

inline WaitAwaiter waitNextFrame() { return {WaitKind::NextFrame}; }
inline WaitAwaiter waitEndOfFrame() { return {WaitKind::EndOfFrame}; }
inline WaitAwaiter waitSeconds(float seconds) { return {WaitKind::Seconds, seconds}; }

// Owns running sequences and delayed invocations; driven by the Application.
class SequenceRunner {
 public:
  SequenceRunner() = default;
  ~SequenceRunner();
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;

  void start(ObjectId owner, Sequence sequence, double gameTime, int64_t frame);
  void stopAll(ObjectId owner);
  void invoke(ObjectId owner, std::function<void()> action, double dueTime);

  // After the frame updates: next-frame waits set in an earlier frame, seconds
  // waits that are due, and due invocations.
  void resumeFrame(double gameTime, int64_t frame);
  // After drawing: every end-of-frame wait.
  void resumeEndOfFrame(double gameTime, int64_t frame);
  size_t runningCount() const;
  void clear();

 private:
  struct Entry {
    Sequence::Handle handle;
    ObjectId owner;
    double resumeAt = 0.0;  // for Seconds waits
    int64_t frameSet = 0;   // frame in which the current wait began
    bool stopRequested = false;
    bool running = false;
  };
  struct Invocation {
    ObjectId owner;
    std::function<void()> action;
    double dueTime = 0.0;
  };

  // Resumes entry `index` and records its next wait; returns false once it ended.
  bool resume(size_t index, double gameTime, int64_t frame);
  void compact();
  static bool ownerCanRun(ObjectId owner);

  std::vector<Entry> m_entries;
  std::vector<Invocation> m_invocations;
  int m_resumeDepth = 0;
};

}  // namespace platform
