// Comparing the simulated state of two runs: the dump entries of the bodies,
// and two snapshots field by field, bit for bit.
#pragma once

#include "SimulationKit.hpp"

#include "platform/Dump.hpp"
#include "simulation/Pencils.hpp"
#include "simulation/SandboxSnapshot.hpp"

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>

namespace simulation_tests {

using accretion::BodySnapshot;
using accretion::SandboxSnapshot;

// The dump entries of the scene's bodies, in scene order.
inline nlohmann::ordered_json bodyDump(const platform::Application& app) {
  nlohmann::ordered_json bodies = nlohmann::ordered_json::array();
  const nlohmann::ordered_json dump = platform::dumpState(app);
  for (const auto& object : dump.at("objects")) {
    for (const auto& component : object.at("components")) {
      if (component.at("type") == "GravityForce" && !component.at("isDestroyed").get<bool>()) {
        bodies.push_back(object);
        break;
      }
    }
  }
  return bodies;
}

template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Differences between two snapshots, field by field, bit for bit.
inline std::string differences(const SandboxSnapshot& a, const SandboxSnapshot& b) {
  std::string out;
  const auto note = [&out](bool same, const std::string& what) {
    if (!same) out += what + "\n";
  };
  note(sameBits(a.time, b.time), "time");
  note(sameBits(a.physicsAccumulator, b.physicsAccumulator), "physicsAccumulator");
  note(a.bodies.size() == b.bodies.size(), "body count");
  for (size_t i = 0; i < std::min(a.bodies.size(), b.bodies.size()); ++i) {
    const BodySnapshot& x = a.bodies[i];
    const BodySnapshot& y = b.bodies[i];
    const std::string at = "body " + std::to_string(i) + " (" + x.name + ") ";
    note(x.name == y.name, at + "name");
    note(sameBits(x.mass, y.mass), at + "mass");
    note(sameBits(x.position, y.position), at + "position");
    note(sameBits(x.rotation, y.rotation), at + "rotation");
    note(sameBits(x.velocity, y.velocity), at + "velocity");
    note(sameBits(x.angularVelocity, y.angularVelocity), at + "angular velocity");
    note(x.tier == y.tier && x.look.terrainTexture == y.look.terrainTexture && x.look.mesh == y.look.mesh &&
             x.look.surfaceMaterial == y.look.surfaceMaterial,
         at + "look");
    note(x.rings.present == y.rings.present && x.rings.material == y.rings.material &&
             sameBits(x.rings.tint, y.rings.tint),
         at + "rings");
    note(x.clouds.present == y.clouds.present && x.clouds.material == y.clouds.material, at + "clouds");
  }
  note(a.followed == b.followed, "followed");
  note(a.lastSpawn == b.lastSpawn, "lastSpawn");
  note(a.undoSizes == b.undoSizes && a.undoMembers == b.undoMembers, "undo stack");
  // Two generators in the same state draw the same: compare a few draws.
  platform::Random ra = a.random;
  platform::Random rb = b.random;
  bool sameDraws = true;
  for (int i = 0; i < 8; ++i) sameDraws = sameDraws && ra.nextU32() == rb.nextU32();
  note(sameDraws, "random generator");
  return out;
}

// What releasing a drag from `at` along `velocity` with `tool` makes.
inline void spawnWithTool(testing_support::GameFixture& game, accretion::Pencils tool, Vec3 at, Vec3 velocity) {
  game.registry().SetPencil(tool);
  accretion::EventArgs args;
  args.initialPosition = at;
  args.direction = velocity;
  game.registry().HandleOnVectorUp(&args);
}

// Where two body dumps first differ ("" when they do not), short enough to read.
inline std::string firstDifference(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
  if (a.size() != b.size()) return "body count " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    const nlohmann::json patch = nlohmann::json::diff(nlohmann::json::parse(a[i].dump()), nlohmann::json::parse(b[i].dump()));
    return "body " + std::to_string(i) + ": " + patch.dump().substr(0, 400);
  }
  return "";
}

}  // namespace simulation_tests
