// Particle emission and simulation: a pool of parallel arrays walked once per frame.
#include "platform/render/ParticleSystem.hpp"

#include "platform/core/Runtime.hpp"
#include "platform/render/RenderWorld.hpp"
#include "platform/core/Describe.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/math/PortableMath.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// A pool larger than this is an authoring mistake, not an effect.
constexpr int kMaxPool = 1 << 20;
// Shortest lifetime and cycle: zero would divide the normalised age and the burst cycles by zero.
constexpr float kShortest = 1e-4f;

// Calls `visit` for every ParticleSystem at or below `object`, depth first in
// sibling order. Recursion instead of getComponentsInChildren: no vector to allocate.
template <class Visit>
void forEachSystem(const SceneObject& object, bool activeOnly, Visit&& visit) {
  if (activeOnly && !object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    if (auto* system = dynamic_cast<ParticleSystem*>(component.get())) visit(*system);
  }
  for (const Transform* child : object.transform().children()) forEachSystem(child->gameObject(), activeOnly, visit);
}

// Radius fraction in [1 - thickness, 1], uniform over a shape whose content
// grows with r^dimensions (2 for a disc, 3 for a ball).
float radiusFraction(Random& random, float thickness, int dimensions) {
  const float inner = std::clamp(1.0f - thickness, 0.0f, 1.0f);
  if (dimensions == 2) return std::sqrt(glm::mix(inner * inner, 1.0f, random.value()));
  return portable::cbrt(glm::mix(inner * inner * inner, 1.0f, random.value()));
}

}  // namespace

ParticleSystem::~ParticleSystem() { app().renderWorld().particleSystems.remove(*this); }

void ParticleSystem::onAttach() { app().renderWorld().particleSystems.add(*this); }

void ParticleSystem::onCreate() {
  m_random.seed(app().random().nextU32());
  reservePool();
}

void ParticleSystem::onEnable() {
  if (settings.playOnAwake) playSelf();
}

void ParticleSystem::onUpdate() {
  simulate(app().time().deltaTime());
  if (settings.stopAction == ParticleStopAction::Destroy && m_hasPlayed && !isAlive(true) &&
      !gameObject().isDestroying()) {
    scene().destroy(gameObject());
  }
}

void ParticleSystem::reservePool() {
  const auto size = static_cast<size_t>(std::clamp(settings.maxParticles, 0, kMaxPool));
  if (m_particles.capacity() < size) {
    m_particles.reserve(size);
    m_states.reserve(size);
  }
}

void ParticleSystem::play(bool withChildren) {
  if (!withChildren) {
    playSelf();
    return;
  }
  forEachSystem(gameObject(), false, [](ParticleSystem& system) { system.playSelf(); });
}

void ParticleSystem::stop(bool withChildren, bool clear) {
  if (!withChildren) {
    stopSelf(clear);
    return;
  }
  forEachSystem(gameObject(), false, [clear](ParticleSystem& system) { system.stopSelf(clear); });
}

void ParticleSystem::clear(bool withChildren) {
  if (!withChildren) {
    clearSelf();
    return;
  }
  forEachSystem(gameObject(), false, [](ParticleSystem& system) { system.clearSelf(); });
}

bool ParticleSystem::isPlaying(bool withChildren) const {
  if (!withChildren) return m_playing;
  bool playing = false;
  forEachSystem(gameObject(), false, [&playing](ParticleSystem& system) { playing = playing || system.m_playing; });
  return playing;
}

bool ParticleSystem::isEmitting() const { return m_emitting && m_elapsed >= settings.startDelay; }

bool ParticleSystem::isAlive(bool withChildren) const {
  if (!withChildren) return m_emitting || !m_particles.empty();
  bool alive = false;
  forEachSystem(gameObject(), true,
                [&alive](ParticleSystem& system) { alive = alive || (system.enabled() && system.isAlive(false)); });
  return alive;
}

void ParticleSystem::playSelf() {
  if (m_playing) return;
  reservePool();
  m_playing = true;
  m_emitting = true;
  m_hasPlayed = true;
  m_elapsed = 0;
  m_emitCarry = 0;
  m_hasLastOrigin = false;
}

void ParticleSystem::stopSelf(bool clear) {
  m_playing = false;
  m_emitting = false;
  if (clear) clearSelf();
}

void ParticleSystem::clearSelf() {
  m_particles.clear();
  m_states.clear();
  // A cleared trail starts afresh where the object is at the next frame, with no streak from where it was.
  m_hasLastOrigin = false;
}

ParticleSystem::Pose ParticleSystem::currentPose() const {
  Pose pose;
  pose.position = transform().position();
  pose.rotation = transform().rotation();
  pose.scale = settings.scalingMode == ParticleScaling::Hierarchy ? transform().lossyScale() : transform().localScale();
  pose.sizeScale = std::max({std::abs(pose.scale.x), std::abs(pose.scale.y), std::abs(pose.scale.z)});
  return pose;
}

void ParticleSystem::simulate(float seconds) {
  if (!(seconds > 0.0f)) seconds = 0.0f;  // NaN and negative times do not run the clock back
  const Pose pose = currentPose();
  if (!m_hasLastOrigin) m_lastOrigin = pose.position;
  m_hasLastOrigin = true;
  advance(seconds, pose);
  if (m_emitting) {
    const double from = m_elapsed - settings.startDelay;
    emitFor(from, from + seconds, pose);
  }
  m_elapsed += seconds;
  if (m_emitting && !settings.looping && m_elapsed - settings.startDelay >= settings.duration) m_emitting = false;
  if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
  m_lastOrigin = pose.position;
}

void ParticleSystem::advance(float seconds, const Pose& pose) {
  const float dragFactor = std::exp(-settings.drag * seconds);
  // The orbit turns about +y of the emitter: through the local origin in Local
  // space, through the object's current world origin in World space.
  const Quat turn = angleAxis(settings.orbitalSpeed * seconds, kUp);
  const bool local = settings.simulationSpace == ParticleSpace::Local;
  const glm::mat3 orbit = glm::mat3_cast(local ? turn : pose.rotation * turn * glm::inverse(pose.rotation));
  const Vec3 pivot = local ? Vec3{0.0f} : pose.position;
  const bool orbiting = settings.orbitalSpeed != 0.0f;

  size_t i = 0;
  while (i < m_states.size()) {
    State& state = m_states[i];
    state.age += seconds;
    if (state.age >= state.lifetime) {
      // Swap with the last: the pool stays contiguous and the order does not matter.
      m_states[i] = m_states.back();
      m_states.pop_back();
      m_particles[i] = m_particles.back();
      m_particles.pop_back();
      continue;
    }
    state.velocity *= dragFactor;
    state.position += state.velocity * seconds;
    if (orbiting) {
      state.position = pivot + orbit * (state.position - pivot);
      state.velocity = orbit * state.velocity;
    }
    refresh(i, pose);
    ++i;
  }
}

void ParticleSystem::emitFor(double from, double to, const Pose& pose) {
  const double start = std::max(from, 0.0);
  const double end = settings.looping ? to : std::min(to, double{settings.duration});
  if (!(end > start)) return;

  if (settings.rateOverTime > 0.0f) {
    // Particle m of this frame is due when the running count crosses m, so
    // emission is even within the frame as well as across frames.
    const double rate = settings.rateOverTime;
    const double carry = m_emitCarry;
    const double total = carry + rate * (end - start);
    const double due = std::floor(total);
    for (double m = 1.0; m <= due; m += 1.0) {
      if (!emitOne(start + (m - carry) / rate, from, to, pose)) break;
    }
    m_emitCarry = total - due;
  }

  const double cycle = std::max(settings.duration, kShortest);
  for (const ParticleBurst& burst : settings.bursts) {
    if (burst.count <= 0) continue;
    double first = 0.0;
    double last = 0.0;
    if (settings.looping) {
      // Occurrences at burst.time + k * cycle, k >= 0, inside [start, end).
      first = std::max(0.0, std::ceil((start - burst.time) / cycle));
      last = std::ceil((end - burst.time) / cycle) - 1.0;
    } else if (burst.time < start || burst.time >= end) {
      continue;
    }
    for (double k = first; k <= last; k += 1.0) {
      const double when = burst.time + k * cycle;
      for (int n = 0; n < burst.count; ++n) {
        if (!emitOne(when, from, to, pose)) return;
      }
    }
  }
}

bool ParticleSystem::emitOne(double when, double from, double to, const Pose& pose) {
  const size_t limit = std::min(m_particles.capacity(), static_cast<size_t>(std::max(settings.maxParticles, 0)));
  if (m_particles.size() >= limit) return false;

  const ParticleShape& shape = settings.shape;
  Vec3 offset{0.0f};
  Vec3 direction{0.0f, 1.0f, 0.0f};
  switch (shape.kind) {
    case ParticleShapeKind::Point:
      direction = m_random.onUnitSphere();
      break;
    case ParticleShapeKind::Sphere:
      direction = m_random.onUnitSphere();
      offset = direction * (shape.radius * radiusFraction(m_random, shape.radiusThickness, 3));
      break;
    case ParticleShapeKind::Cone:
    case ParticleShapeKind::Circle: {
      const float azimuth = kTwoPi * m_random.value01Exclusive();
      const float fraction = radiusFraction(m_random, shape.radiusThickness, 2);
      const Vec3 outward{portable::cos(azimuth), 0.0f, portable::sin(azimuth)};
      offset = outward * (shape.radius * fraction);
      if (shape.kind == ParticleShapeKind::Circle) {
        direction = outward;
      } else {
        // Tilted outwards in proportion to the distance from the centre: the jet widens evenly.
        const float tilt = glm::radians(shape.angle) * fraction;
        direction = outward * portable::sin(tilt) + Vec3{0.0f, portable::cos(tilt), 0.0f};
      }
      break;
    }
  }
  const float speed = m_random.range(settings.startSpeed.min, settings.startSpeed.max);
  const float lifetime = std::max(m_random.range(settings.startLifetime.min, settings.startLifetime.max), kShortest);
  const float size = m_random.range(settings.startSize.min, settings.startSize.max);
  const Color color = glm::mix(settings.startColorA, settings.startColorB, m_random.value());
  const float rotation = m_random.range(settings.startRotation.min, settings.startRotation.max);

  const auto age = static_cast<float>(to - when);
  if (age >= lifetime) return true;  // born and dead within this frame

  State state;
  if (settings.simulationSpace == ParticleSpace::Local) {
    state.position = offset;
    state.velocity = direction * speed;
  } else {
    // A moving emitter lays its particles along the path it took during the frame.
    const double span = to - from;
    const auto along = static_cast<float>(span > 0.0 ? (when - from) / span : 1.0);
    const Vec3 origin = glm::mix(m_lastOrigin, pose.position, along);
    state.position = origin + pose.rotation * (pose.scale * offset);
    state.velocity = pose.rotation * (pose.scale * (direction * speed));
  }
  state.velocity *= std::exp(-settings.drag * age);
  state.position += state.velocity * age;
  state.age = age;
  state.lifetime = lifetime;
  state.startSize = size;
  state.startColor = color;

  m_states.push_back(state);
  Particle particle;
  particle.rotation = rotation;
  m_particles.push_back(particle);
  refresh(m_particles.size() - 1, pose);
  return true;
}

void ParticleSystem::refresh(size_t index, const Pose& pose) {
  const State& state = m_states[index];
  Particle& particle = m_particles[index];
  const float t = state.age / state.lifetime;
  particle.position = settings.simulationSpace == ParticleSpace::Local
                          ? pose.position + pose.rotation * (pose.scale * state.position)
                          : state.position;
  particle.size = state.startSize * settings.sizeOverLifetime.evaluate(t) * pose.sizeScale;
  particle.color = state.startColor * settings.colorOverLifetime.evaluate(t);
}

void ParticleSystem::describe(nlohmann::json& out) const {
  out["isPlaying"] = m_playing;
  out["isEmitting"] = isEmitting();
  out["particleCount"] = particleCount();
  out["duration"] = jsonValue(settings.duration);
  out["looping"] = settings.looping;
  out["simulationSpace"] = settings.simulationSpace == ParticleSpace::Local ? "local" : "world";
  out["scalingMode"] = settings.scalingMode == ParticleScaling::Hierarchy ? "hierarchy" : "local";
}

}  // namespace platform
