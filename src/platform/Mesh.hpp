// Triangle meshes and the procedural shapes of the sandbox.
#pragma once

#include "platform/Math.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Vertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};
};

struct Mesh {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
  uint64_t id = nextId();         // backends key their uploads on it
  float boundingRadius = 0.0f;    // from the origin

  static uint64_t nextId();
};

using MeshPtr = std::shared_ptr<const Mesh>;

namespace meshes {

// Unit-diameter sphere (radius 0.5), u around the equator from +x, v from the
// south pole (0) to the north pole (1).
MeshPtr uvSphere(int segments = 48, int rings = 24);
// Unit quad in the xz plane facing +y (side 1), uv over its area.
MeshPtr quad();
// Flat annulus in the xz plane facing +y, radii as fractions of 0.5; u runs
// from the inner edge (0) to the outer edge (1), v around.
MeshPtr ring(float innerRadius, float outerRadius, int segments = 96);
// An irregular rock: an icosphere of radius about 0.5 displaced by noise.
MeshPtr rock(uint32_t seed, int subdivisions = 3, float roughness = 0.35f);

}  // namespace meshes

}  // namespace platform
