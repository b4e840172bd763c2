// CPU particle systems: emission, simulation in game time, and the live particles a backend draws.
//
// A system emits along its object's local +y axis. Shapes:
//   Point   every particle starts at the origin and flies in a random direction;
//   Sphere  starts inside a ball of `radius` and flies away from its centre;
//   Cone    starts on a disc of `radius` in the local xz plane and flies within
//           `angle` degrees of +y, tilted outwards as far as it starts from the
//           centre (so the jet widens);
//   Circle  starts on a disc of `radius` in the local xz plane and flies
//           outwards in that plane.
// `radiusThickness` is the part of the radius that emits: 1 fills the shape,
// 0 emits from its surface (sphere) or rim (disc).
//
// Simulation space World keeps particles where they were emitted when the
// object moves (trails); Local carries them with the object's position and
// rotation. Scaling Local: only the object's own local scale, never its
// parents', scales an effect (shape, speeds and sizes by its largest
// component), so an effect parented to a scaled body looks the same whatever
// the body's size. Scaling Hierarchy: the object's world scale does, so an
// effect grows with the body it is parented to.
//
// Emission is spread evenly through each frame: a particle born part-way
// through a frame has already lived the rest of it, and a World-space emitter
// that moved lays that frame's particles along the straight path from where
// it was to where it is (placements made before the first frame after play()
// or clear() move the start instead, drawing no streak).
//
// Particles have no gravity. Each frame (during onUpdate, in game time: a
// paused clock freezes them) they age, die at the end of their lifetime, slow
// by `drag` (1/s), turn by `orbitalSpeed` about the emitter's +y axis through
// its origin, and take their colour (startColor times colorOverLifetime) and
// size (startSize times sizeOverLifetime) from their normalised age.
//
// Playing: play() starts emitting from time 0 (after startDelay), and does
// nothing to a system that is playing already; a looping
// system emits until stop(), a non-looping one for `duration` seconds of
// emission. isPlaying() holds from play() until stop(), or, without a stop,
// until a non-looping system has ended and its last particle has died. After
// stop() the remaining particles live out their lifetimes unless cleared.
// playOnAwake plays the system whenever the component is enabled on an active
// object. StopAction::Destroy destroys the host object once the system has
// played and stopped (or ended) and neither it nor any system below it (on an
// active object) holds a particle.
//
// "With children" operations apply to every ParticleSystem in the object's
// subtree, active or not, depth first in sibling order, this one first.
//
// Memory: the pool holds maxParticles, reserved when the component is created
// (and regrown only by play() after maxParticles was raised); emission beyond
// it is dropped, so simulating never allocates.
//
// Random draws come from a generator of this system, seeded from the
// application's Random when the component is created: a run with the same
// seed replays the same particles.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Curve.hpp"
#include "platform/math/Gradient.hpp"
#include "platform/render/Material.hpp"
#include "platform/math/Math.hpp"
#include "platform/core/Random.hpp"

#include <span>
#include <vector>

namespace platform {

// A value drawn uniformly from [min, max] for each particle.
struct FloatRange {
  float min = 0;
  float max = 0;
};

struct ParticleBurst {
  float time = 0;  // seconds into each emission cycle
  int count = 0;
};

enum class ParticleShapeKind { Point, Sphere, Cone, Circle };

struct ParticleShape {
  ParticleShapeKind kind = ParticleShapeKind::Point;
  float radius = 0;           // world units (before the object's own scale)
  float angle = 25;           // cone: largest angle from +y, degrees
  float radiusThickness = 1;  // 0 surface or rim .. 1 whole shape
};

enum class ParticleSpace { World, Local };
enum class ParticleScaling { Local, Hierarchy };

enum class ParticleStopAction { None, Destroy };

// How a particle's quad lies: facing the camera, or flat in the plane of the
// orbits (the world's xz plane), as a shock front spreading through it.
enum class ParticleFacing { Camera, OrbitalPlane };
// What a particle's quad shows: the material's texture (or the backend's soft
// round glow), or a thin bright ring at its edge with a fainter wake inside,
// always added to what is behind it (a ring is light, never a shade).
enum class ParticleSprite { Texture, Ring };

struct ParticleSettings {
  float duration = 5;  // seconds of one emission cycle
  bool looping = true;
  float startDelay = 0;  // seconds between play() and the first emission
  FloatRange startLifetime{5, 5};
  FloatRange startSpeed{5, 5};  // world units per second
  FloatRange startSize{1, 1};   // world units (diameter)
  // Each particle's start colour is a random blend of these two.
  Color startColorA{1.0f};
  Color startColorB{1.0f};
  FloatRange startRotation{0, 0};  // degrees about the view axis
  float rateOverTime = 10;         // particles per second of game time
  std::vector<ParticleBurst> bursts;
  ParticleShape shape;
  ParticleSpace simulationSpace = ParticleSpace::World;
  ParticleScaling scalingMode = ParticleScaling::Local;
  float drag = 0;                                                    // 1/s: speed falls by exp(-drag * t)
  float orbitalSpeed = 0;                                            // degrees per second about +y
  Gradient colorOverLifetime;                                        // multiplies the start colour; white by default
  AnimationCurve sizeOverLifetime = AnimationCurve::constant(1.0f);  // multiplies the start size
  int maxParticles = 1000;
  bool playOnAwake = true;
  ParticleStopAction stopAction = ParticleStopAction::None;
  ParticleFacing facing = ParticleFacing::Camera;
  ParticleSprite sprite = ParticleSprite::Texture;
};

// What the backend draws of one live particle.
struct Particle {
  Vec3 position{0.0f};  // world space
  float size = 0;       // world units (diameter)
  Color color{1.0f};
  float rotation = 0;  // degrees about the view axis
};

class ParticleSystem final : public Component {
  ACCRETION_COMPONENT(ParticleSystem)

 public:
  ~ParticleSystem() override;

  ParticleSettings settings;
  // How the backend draws the particles (an additive Particle material); none
  // leaves the backend's fallback look.
  MaterialPtr material;

  void play(bool withChildren = true);
  // Stops emitting; with `clear` the live particles go too.
  void stop(bool withChildren = true, bool clear = false);
  // Removes the live particles (emission carries on).
  void clear(bool withChildren = true);
  bool isPlaying(bool withChildren = true) const;
  // Emitting now: playing, past the start delay and within its emission time.
  bool isEmitting() const;

  // Advances this system alone by `seconds` of game time; onUpdate calls it
  // with each frame's deltaTime.
  void simulate(float seconds);

  int particleCount() const { return static_cast<int>(m_particles.size()); }
  // The live particles, contiguous and in no particular order; valid until
  // the next simulate, play, stop or clear.
  std::span<const Particle> particles() const { return m_particles; }
  // Number of particles the pool holds without growing.
  int capacity() const { return static_cast<int>(m_particles.capacity()); }

  void describe(nlohmann::json& out) const override;

 protected:
  void onAttach() override;
  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;

 private:
  // Everything about a particle the backend does not need.
  struct State {
    Vec3 position{0.0f};  // in the simulation space, before the object's scale for Local
    Vec3 velocity{0.0f};
    float age = 0;
    float lifetime = 1;
    float startSize = 0;
    Color startColor{1.0f};
  };

  // The object's placement as the particles see it this frame.
  struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    float sizeScale = 1;
  };

  Pose currentPose() const;
  void reservePool();
  void advance(float seconds, const Pose& pose);
  void emitFor(double from, double to, const Pose& pose);
  // Emits one particle at emission time `when` within the frame [from, to);
  // false when the pool is full.
  bool emitOne(double when, double from, double to, const Pose& pose);
  void refresh(size_t index, const Pose& pose);
  // Emitting or holding particles, here or (with children) anywhere below on an active object.
  bool isAlive(bool withChildren) const;
  void playSelf();
  void stopSelf(bool clear);
  void clearSelf();

  std::vector<Particle> m_particles;
  std::vector<State> m_states;  // parallel to m_particles
  Random m_random;
  double m_elapsed = 0;     // seconds since play()
  double m_emitCarry = 0;   // fraction of a particle owed by rateOverTime
  Vec3 m_lastOrigin{0.0f};  // world origin at the end of the last frame
  // False from play() or clear() to the next frame: a placement made in
  // between is where emission starts, not the end of a path.
  bool m_hasLastOrigin = false;
  bool m_playing = false;
  bool m_emitting = false;
  bool m_hasPlayed = false;
};

}  // namespace platform
