// The clock of one application run: time scale, fixed physics step, frame
// durations in game and real time, and how many physics steps a frame owes.
//
// Each frame advances real time by the backend's frame duration and game time
// by that duration times the time scale, at most kMaximumDeltaTime (1/3 s) of
// game time per frame, so a slow frame never snowballs into ever more physics
// steps. The frame then runs as many physics steps of fixedDeltaTime as the
// accumulated game time owes: a time scale of 12 at 60 frames per second with
// a step of 0.01 s runs 20 steps per frame; a time scale of 0 runs none.
#pragma once

#include <cstdint>

namespace platform {

class Time {
 public:
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  float timeScale() const { return m_timeScale; }
  // Negative and non-finite scales are ignored.
  void setTimeScale(float scale);
  float fixedDeltaTime() const { return m_fixedDeltaTime; }
  // Steps below 0.0001 s and non-finite values are ignored.
  void setFixedDeltaTime(float seconds);

  // Game-time duration of this frame (the fixed step while a physics step runs).
  float deltaTime() const { return m_inPhysicsStep ? m_fixedDeltaTime : m_deltaTime; }
  // Real-time duration of this frame.
  float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
  // Game time since the application started.
  double time() const { return m_time; }
  // Real time since the application started.
  double realtimeSinceStartup() const { return m_realtime; }
  int64_t frameCount() const { return m_frameCount; }
  // Game time owed to physics steps not yet run (less than one step).
  double physicsAccumulator() const { return m_physicsAccumulator; }
  // Sets game time back (or forward) to a recorded moment, with the part of a
  // step it owed then, so the steps that follow fall where they fell before.
  // Non-finite or negative values are ignored.
  void restoreGameClock(double time, double physicsAccumulator);
  // Physics steps run since the start; grows by one as each step begins.
  int64_t physicsStepCount() const { return m_physicsStepCount; }
  bool inPhysicsStep() const { return m_inPhysicsStep; }

  // Called by the Application at the start of a frame with the real duration
  // of the previous frame; returns the number of physics steps this frame runs.
  int beginFrame(double realSeconds);
  void endFrame() { ++m_frameCount; }
  void setInPhysicsStep(bool inStep) {
    if (inStep) ++m_physicsStepCount;
    m_inPhysicsStep = inStep;
  }

 private:
  float m_timeScale = 1.0f;
  float m_fixedDeltaTime = 0.02f;
  float m_deltaTime = 0.0f;
  float m_unscaledDeltaTime = 0.0f;
  double m_time = 0.0;
  double m_realtime = 0.0;
  double m_physicsAccumulator = 0.0;
  int64_t m_frameCount = 0;
  int64_t m_physicsStepCount = 0;
  bool m_inPhysicsStep = false;
};

}  // namespace platform
