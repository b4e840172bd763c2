// Mesh ids and the procedural shapes: uv sphere, quad, ring and noisy rock.
#include "platform/render/Mesh.hpp"

#include "platform/core/Random.hpp"
#include "platform/math/PortableMath.hpp"

#include <stb/stb_perlin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace platform {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

void computeBoundingRadius(Mesh& mesh) {
  float radius = 0.0f;
  for (const Vertex& vertex : mesh.vertices) radius = std::max(radius, glm::length(vertex.position));
  mesh.boundingRadius = radius;
}

// Point of the unit sphere at a latitude and a longitude (radians), longitude
// turning from +x towards +z.
Vec3 sphereDirection(float latitude, float longitude) {
  return {portable::cos(latitude) * portable::cos(longitude), portable::sin(latitude), portable::cos(latitude) * portable::sin(longitude)};
}

// Longitude and latitude of a unit direction as uv in [0, 1].
Vec2 directionUv(Vec3 direction) {
  float u = portable::atan2(direction.z, direction.x) / kTwoPi;
  if (u < 0.0f) u += 1.0f;
  const float v = portable::asin(std::clamp(direction.y, -1.0f, 1.0f)) / std::numbers::pi_v<float> + 0.5f;
  return {u, v};
}

// A unit icosphere: the twelve corners of an icosahedron, each face split into
// four `subdivisions` times, every new point pushed back onto the sphere.
void icosphere(int subdivisions, std::vector<Vec3>& points, std::vector<uint32_t>& triangles) {
  const float phi = (1.0f + std::sqrt(5.0f)) * 0.5f;
  points = {{-1, phi, 0},  {1, phi, 0},  {-1, -phi, 0}, {1, -phi, 0}, {0, -1, phi},  {0, 1, phi},
            {0, -1, -phi}, {0, 1, -phi}, {phi, 0, -1},  {phi, 0, 1},  {-phi, 0, -1}, {-phi, 0, 1}};
  for (Vec3& point : points) point = glm::normalize(point);
  triangles = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,  11, 10, 2,  10, 7, 6, 7, 1, 8,
               3, 9,  4, 3, 4, 2, 3, 2, 6, 3, 6, 8,  3, 8,  9,  4, 9, 5, 2, 4,  11, 6,  2,  10, 8,  6, 7, 9, 8, 1};
  for (int level = 0; level < subdivisions; ++level) {
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
    auto midpoint = [&](uint32_t a, uint32_t b) {
      const auto key = std::minmax(a, b);
      auto [it, inserted] = midpoints.try_emplace(key, static_cast<uint32_t>(points.size()));
      if (inserted) points.push_back(glm::normalize(points[a] + points[b]));
      return it->second;
    };
    std::vector<uint32_t> finer;
    finer.reserve(triangles.size() * 4);
    for (size_t t = 0; t < triangles.size(); t += 3) {
      const uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
      const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
      finer.insert(finer.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    triangles = std::move(finer);
  }
}

}  // namespace

uint64_t Mesh::nextId() {
  static std::atomic<uint64_t> counter{1};
  return counter++;
}

namespace meshes {

MeshPtr uvSphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "uvSphere";
  const float pi = std::numbers::pi_v<float>;

  // Layout: `segments` south-pole vertices, then rows 1..rings-1 of
  // segments + 1 vertices each, then `segments` north-pole vertices. A pole
  // vertex sits in the middle of its segment so the texture does not swirl there.
  auto addPole = [&](float v) {
    const Vec3 normal{0.0f, v > 0.5f ? 1.0f : -1.0f, 0.0f};
    for (int i = 0; i < segments; ++i) {
      const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
      mesh->vertices.push_back({normal * 0.5f, normal, {u, v}});
    }
  };
  addPole(0.0f);
  for (int j = 1; j < rings; ++j) {
    const float v = static_cast<float>(j) / static_cast<float>(rings);
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      const Vec3 normal = sphereDirection((v - 0.5f) * pi, u * kTwoPi);
      mesh->vertices.push_back({normal * 0.5f, normal, {u, v}});
    }
  }
  addPole(1.0f);

  const auto row = [&](int j, int i) { return static_cast<uint32_t>(segments + (j - 1) * (segments + 1) + i); };
  const uint32_t north = static_cast<uint32_t>(segments + (rings - 1) * (segments + 1));
  for (int i = 0; i < segments; ++i) {
    // South cap: the pole, then the first row.
    mesh->indices.insert(mesh->indices.end(), {static_cast<uint32_t>(i), row(1, i), row(1, i + 1)});
    for (int j = 1; j + 1 < rings; ++j) {
      const uint32_t l0 = row(j, i), l1 = row(j, i + 1), u0 = row(j + 1, i), u1 = row(j + 1, i + 1);
      mesh->indices.insert(mesh->indices.end(), {l0, u0, l1, l1, u0, u1});
    }
    mesh->indices.insert(mesh->indices.end(),
                         {row(rings - 1, i), north + static_cast<uint32_t>(i), row(rings - 1, i + 1)});
  }
  computeBoundingRadius(*mesh);
  return mesh;
}

MeshPtr quad() {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "quad";
  const Vec3 up{0.0f, 1.0f, 0.0f};
  mesh->vertices = {{{-0.5f, 0.0f, -0.5f}, up, {0.0f, 0.0f}},
                    {{0.5f, 0.0f, -0.5f}, up, {1.0f, 0.0f}},
                    {{0.5f, 0.0f, 0.5f}, up, {1.0f, 1.0f}},
                    {{-0.5f, 0.0f, 0.5f}, up, {0.0f, 1.0f}}};
  mesh->indices = {0, 3, 2, 0, 2, 1};
  computeBoundingRadius(*mesh);
  return mesh;
}

MeshPtr ring(float innerRadius, float outerRadius, int segments) {
  auto mesh = std::const_pointer_cast<Mesh>(ringArc(innerRadius, outerRadius, 0.0f, 360.0f, segments));
  mesh->name = "ring";
  return mesh;
}

MeshPtr ringArc(float innerRadius, float outerRadius, float startDegrees, float sweepDegrees, int segments) {
  segments = std::max(segments, 3);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "ringArc";
  const Vec3 up{0.0f, 1.0f, 0.0f};
  const float start = startDegrees / 360.0f;
  const float sweep = sweepDegrees / 360.0f;
  for (int k = 0; k <= segments; ++k) {
    const float v = start + sweep * static_cast<float>(k) / static_cast<float>(segments);
    const Vec3 direction = sphereDirection(0.0f, v * kTwoPi);
    mesh->vertices.push_back({direction * (innerRadius * 0.5f), up, {0.0f, v}});
    mesh->vertices.push_back({direction * (outerRadius * 0.5f), up, {1.0f, v}});
  }
  for (int k = 0; k < segments; ++k) {
    const uint32_t i0 = static_cast<uint32_t>(2 * k), o0 = i0 + 1, i1 = i0 + 2, o1 = i0 + 3;
    mesh->indices.insert(mesh->indices.end(), {i0, i1, o0, o0, i1, o1});
  }
  computeBoundingRadius(*mesh);
  return mesh;
}

MeshPtr rock(uint32_t seed, int subdivisions, float roughness) {
  std::vector<Vec3> directions;
  std::vector<uint32_t> triangles;
  icosphere(std::clamp(subdivisions, 0, 6), directions, triangles);

  // The seed picks where in the noise field the rock is cut from and how it
  // is squashed, so that every seed gives a different potato.
  Random random(seed);
  const Vec3 offset{random.range(0.0f, 200.0f), random.range(0.0f, 200.0f), random.range(0.0f, 200.0f)};
  const Quat frame = random.rotationUniform();
  const Vec3 squash{random.range(0.75f, 1.0f), random.range(0.6f, 0.9f), random.range(0.85f, 1.0f)};

  std::vector<Vec3> points(directions.size());
  float farthest = 0.0f;
  for (size_t i = 0; i < directions.size(); ++i) {
    const Vec3 d = directions[i];
    const Vec3 p = d * 1.6f + offset;
    // Broad lumps plus a sharper ridged layer for chipped edges.
    const float lumps = stb_perlin_fbm_noise3(p.x, p.y, p.z, 2.0f, 0.5f, 4);
    const float chips = stb_perlin_ridge_noise3(p.x * 2.5f, p.y * 2.5f, p.z * 2.5f, 2.0f, 0.5f, 1.0f, 3);
    const float radius = std::max(0.2f, 1.0f + roughness * (lumps - 0.35f * chips));
    const Vec3 local = glm::inverse(frame) * (d * radius);
    points[i] = frame * (local * squash);
    farthest = std::max(farthest, glm::length(points[i]));
  }
  for (Vec3& point : points) point *= 0.5f / farthest;

  std::vector<Vec3> smooth(points.size(), Vec3{0.0f});
  for (size_t t = 0; t < triangles.size(); t += 3) {
    const Vec3 a = points[triangles[t]], b = points[triangles[t + 1]], c = points[triangles[t + 2]];
    const Vec3 weighted = glm::cross(b - a, c - a);  // area-weighted
    for (int k = 0; k < 3; ++k) smooth[triangles[t + k]] += weighted;
  }

  auto mesh = std::make_shared<Mesh>();
  mesh->name = "rock";
  mesh->vertices.reserve(triangles.size());
  mesh->indices.reserve(triangles.size());
  for (size_t t = 0; t < triangles.size(); t += 3) {
    const uint32_t corner[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
    const Vec3 face =
        normalizedOrZero(glm::cross(points[corner[1]] - points[corner[0]], points[corner[2]] - points[corner[0]]));
    Vec2 uv[3];
    for (int k = 0; k < 3; ++k) uv[k] = directionUv(directions[corner[k]]);
    // A face straddling the date line would stretch over the whole map: move
    // its western corners one turn east (the texture repeats).
    const float minU = std::min({uv[0].x, uv[1].x, uv[2].x});
    const float maxU = std::max({uv[0].x, uv[1].x, uv[2].x});
    if (maxU - minU > 0.5f) {
      for (Vec2& each : uv) {
        if (each.x < 0.5f) each.x += 1.0f;
      }
    }
    for (int k = 0; k < 3; ++k) {
      // Mostly the face normal, a little of the smooth one: facets that still
      // read as one rounded body.
      const Vec3 normal = glm::normalize(glm::mix(normalizedOrZero(smooth[corner[k]]), face, 0.7f));
      mesh->indices.push_back(static_cast<uint32_t>(mesh->vertices.size()));
      mesh->vertices.push_back({points[corner[k]], normal, uv[k]});
    }
  }
  computeBoundingRadius(*mesh);
  return mesh;
}

}  // namespace meshes

}  // namespace platform
