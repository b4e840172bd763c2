// Triangle meshes and the procedural shapes of the sandbox.
#pragma once

#include "platform/math/Math.hpp"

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

// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the
// surface, i.e. counter-clockwise seen from outside in a right-handed frame.
// The runtime's cameras show x right, y up and +z into the screen (a mirror of
// OpenGL's eye space, see Camera::viewMatrix), so on screen a front face turns
// clockwise: a backend drawing through Camera::viewMatrix culls with
// glFrontFace(GL_CW).
struct Mesh {
  Mesh() = default;
  // A copy is a new mesh: it gets its own id, so backends upload it anew.
  Mesh(const Mesh& other)
      : name(other.name), vertices(other.vertices), indices(other.indices), boundingRadius(other.boundingRadius) {}
  Mesh& operator=(const Mesh& other) {
    name = other.name;
    vertices = other.vertices;
    indices = other.indices;
    boundingRadius = other.boundingRadius;
    id = nextId();
    return *this;
  }

  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangles, wound as described above
  uint64_t id = nextId();         // backends key their uploads on it
  float boundingRadius = 0.0f;    // from the origin

  static uint64_t nextId();
};

using MeshPtr = std::shared_ptr<const Mesh>;

namespace meshes {

// Unit-diameter sphere (radius 0.5), u around the equator from +x towards +z
// (so equirectangular maps read unmirrored through the runtime's cameras), v
// from the south pole (0) to the north pole (1). The seam column is doubled
// (u = 0 and u = 1); each pole is one vertex per segment. Named "uvSphere".
// `segments` is at least 3 and `rings` at least 2.
MeshPtr uvSphere(int segments = 48, int rings = 24);
// Unit quad in the xz plane facing +y (side 1), u along +x and v along +z, so
// a camera looking down with +z up sees the image upright. Named "quad".
MeshPtr quad();
// Flat annulus in the xz plane facing +y, radii as fractions of 0.5 (so
// ring(0.5, 1) spans 0.25 to 0.5); u runs from the inner edge (0) to the outer
// edge (1), v around from +x towards +z. One-sided: seen from below it is a
// back face, so backends draw ring materials without culling. Named "ring".
// `segments` is at least 3.
MeshPtr ring(float innerRadius, float outerRadius, int segments = 96);
// A part of that annulus: from `startDegrees` (measured from +x towards +z)
// over `sweepDegrees`, with `segments` steps; v keeps its place around the
// whole ring, so parts of one ring texture line up.
MeshPtr ringArc(float innerRadius, float outerRadius, float startDegrees, float sweepDegrees, int segments = 48);
// An irregular rock: an icosphere displaced by noise and squashed along random
// axes, scaled so that its farthest vertex lies at 0.5. Each triangle has its
// own vertices, with normals leaning mostly to the face normal for a faceted
// look. uv is the direction's longitude and latitude (as on uvSphere). The same
// seed and arguments always give the same mesh. `subdivisions` is clamped to
// 0..6. Named "rock".
MeshPtr rock(uint32_t seed, int subdivisions = 3, float roughness = 0.35f);

}  // namespace meshes

}  // namespace platform
