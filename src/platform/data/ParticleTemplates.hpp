// Particle effects as scene data: JSON files that become object templates of particle systems.
//
// One file per effect; the file's stem names the template ("explosion.json"
// makes "explosion"). A file holds the effect's root object:
//   {
//     "system":   { ...ParticleSettings fields... },   optional: a bare pivot without it
//     "children": [ { "name": "Core", "position": [x, y, z], "rotation": [x, y, z],
//                     "system": {...}, "children": [...] }, ... ]   optional
//   }
// where children need a name, and position (local, world units) and rotation
// (local Euler angles, degrees) are optional. A "system" object takes any of:
//   duration, startDelay, rateOverTime, drag, orbitalSpeed   numbers
//   looping, playOnAwake                                      booleans
//   maxParticles                                              integer
//   startLifetime, startSpeed, startSize, startRotation       a number, or [min, max]
//   startColor         a colour, or [colour, colour] for a random blend of the two
//   bursts             [{"time": t, "count": n}, ...], times within the duration
//   shape              {"type": "point" | "sphere" | "cone" | "circle",
//                       "radius": r, "angle": degrees, "radiusThickness": 0..1}
//   simulationSpace    "world" | "local"
//   scalingMode        "local" | "hierarchy"
//   stopAction         "none" | "destroy"
//   facing             "camera" | "orbitalPlane"
//   sprite             "texture" | "ring"
//   colorOverLifetime  a gradient; sizeOverLifetime  a curve (SceneData.hpp forms)
// Fields left out keep ParticleSettings' defaults. Bounds: at most 32 objects
// in an effect, nested at most 4 deep; at most 10000 particles in a system or
// a burst and 64 bursts; times up to 10^4 s, distances, sizes and speeds
// within +-10^4, angles within +-3600 degrees. Problems read
// "file: field.path: problem"; a file with any problem adds no template.
//
// Every system built draws with the material given to the constructor, or,
// without one, with an additive Particle material made here and shared.
#pragma once

#include "platform/render/Material.hpp"
#include "platform/math/Math.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/data/SceneData.hpp"
#include "platform/core/Template.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One object of an effect's tree, as read from its file.
struct ParticleNode {
  std::string name;
  Vec3 position{0.0f};  // local
  Vec3 rotation{0.0f};  // local Euler angles, degrees
  std::optional<ParticleSettings> system;
  std::vector<ParticleNode> children;
};

class ParticleTemplates {
 public:
  explicit ParticleTemplates(MaterialPtr material = {});

  // assets/particles of the source tree.
  static std::filesystem::path defaultDirectory();

  // Adds a template for every *.json file of `directory`, in file name order;
  // files are named in messages by their path under `directory` as given.
  DataErrors loadDirectory(const std::filesystem::path& directory);
  // Adds (or replaces) the template `name` from JSON text; `fileName` names it in messages.
  DataErrors add(std::string name, std::string_view text, const std::string& fileName);

  // The template of that name (building a root object named after it), or nothing.
  std::optional<ObjectTemplate> get(std::string_view name) const;
  // The parsed tree of that template, or nullptr.
  const ParticleNode* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  // Reads `document` (whose problems go to `errors`) and keeps it as `name` when it has none.
  void store(std::string name, const DataDocument& document, const DataErrors& errors);

  MaterialPtr m_material;
  std::map<std::string, std::shared_ptr<const ParticleNode>, std::less<>> m_effects;
};

}  // namespace platform
