// Tests of the procedural meshes: shared invariants of every shape, then each shape's own layout.
#include "platform/render/Mesh.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace platform {
namespace {

// Which way the front faces of a shape look.
enum class Facing { Outward, Up };

struct ShapeCase {
  // Used as the name of the test instance, so it must be unique and made of letters, digits and
  // underscores.
  std::string label;
  // A function rather than a finished mesh, so the shape is built inside the running test and not
  // while tests are being registered.
  std::function<MeshPtr()> make;
  Facing facing;
};

class MeshInvariantsTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshInvariantsTest, TrianglesAreValidFrontFacingAndNormalsAgree) {
  const MeshPtr mesh = GetParam().make();
  // The fatal checks come first because the rest dereferences the mesh and indexes its vertices; a
  // bad index must stop the test before it is used.
  ASSERT_TRUE(mesh);
  ASSERT_FALSE(mesh->indices.empty());
  ASSERT_EQ(mesh->indices.size() % 3, 0u);
  for (uint32_t index : mesh->indices) ASSERT_LT(index, mesh->vertices.size());

  float farthest = 0.0f;
  // The radius is measured from the mesh's own origin, not from the middle of its bounds, and must
  // be tight, not merely large enough.
  for (const Vertex& vertex : mesh->vertices) {
    EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
    farthest = std::max(farthest, glm::length(vertex.position));
  }
  EXPECT_NEAR(mesh->boundingRadius, farthest, 1e-6f);

  for (size_t t = 0; t < mesh->indices.size(); t += 3) {
    const Vertex& a = mesh->vertices[mesh->indices[t]];
    const Vertex& b = mesh->vertices[mesh->indices[t + 1]];
    const Vertex& c = mesh->vertices[mesh->indices[t + 2]];
    // Its length is twice the triangle's area and its direction follows the winding. One product
    // thus serves for the degenerate, facing and normal checks.
    const Vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::length(cross), 0.0f) << "degenerate triangle " << t / 3;
    // Counter-clockwise seen from the front. For closed star-shaped meshes the
    // triple product with a corner is positive exactly when the face looks out.
    const float front = GetParam().facing == Facing::Outward ? glm::dot(a.position, cross) : cross.y;
    ASSERT_GT(front, 0.0f) << "triangle " << t / 3 << " faces inwards";
    // Normals need not equal the face normal, since smooth shapes lean them, but at each corner
    // they must stay on the front side.
    for (const Vertex* corner : {&a, &b, &c}) {
      ASSERT_GT(glm::dot(corner->normal, cross), 0.0f) << "normal against the face of triangle " << t / 3;
    }
  }
}

// The sphere appears with its coarsest division, 3 by 2, and with arguments below that range,
// which must still give a closed and valid mesh. Flat shapes are checked against +y, because a dot
// product with a corner in their own plane would be zero.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshInvariantsTest,
    ::testing::Values(ShapeCase{"sphereDefault", [] { return meshes::uvSphere(); }, Facing::Outward},
                      ShapeCase{"sphereCoarsest", [] { return meshes::uvSphere(3, 2); }, Facing::Outward},
                      ShapeCase{"sphereClampedArguments", [] { return meshes::uvSphere(0, -4); }, Facing::Outward},
                      ShapeCase{"quad", [] { return meshes::quad(); }, Facing::Up},
                      ShapeCase{"ring", [] { return meshes::ring(0.5f, 1.0f); }, Facing::Up},
                      ShapeCase{"ringFewSegments", [] { return meshes::ring(0.2f, 0.9f, 3); }, Facing::Up},
                      ShapeCase{"rock", [] { return meshes::rock(1); }, Facing::Outward},
                      ShapeCase{"rockIcosahedron", [] { return meshes::rock(7, 0); }, Facing::Outward},
                      ShapeCase{"rockFineAndRough", [] { return meshes::rock(99, 4, 0.8f); }, Facing::Outward}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.label; });

TEST(MeshTest, EveryMeshGetsItsOwnId) {
  std::set<uint64_t> ids;
  // Equal arguments still give different ids: both spheres and both rocks must be new to the set.
  for (const MeshPtr& mesh : {meshes::uvSphere(), meshes::uvSphere(), meshes::quad(), meshes::ring(0.5f, 1.0f),
                              meshes::rock(1), meshes::rock(1)}) {
    EXPECT_TRUE(ids.insert(mesh->id).second) << mesh->name;
  }
}

TEST(MeshTest, SphereHasRadiusHalfAndMapsUvToLongitudeAndLatitude) {
  // With these numbers the vertex count is 2 * 16 + 7 * 17 = 151. The seam is doubled because its
  // two copies need different u values at the same place.
  const int segments = 16, rings = 8;
  const MeshPtr sphere = meshes::uvSphere(segments, rings);
  EXPECT_EQ(sphere->name, "uvSphere");
  // Two poles of one vertex per segment, and rings - 1 rows with a doubled seam.
  EXPECT_EQ(sphere->vertices.size(), static_cast<size_t>(2 * segments + (rings - 1) * (segments + 1)));
  EXPECT_FLOAT_EQ(sphere->boundingRadius, 0.5f);
  for (const Vertex& vertex : sphere->vertices) {
    EXPECT_NEAR(glm::length(vertex.position), 0.5f, 1e-5f);
    // On a sphere of radius 0.5 the unit normal is the position times two.
    EXPECT_NEAR(glm::distance(vertex.normal, vertex.position * 2.0f), 0.0f, 1e-5f);
    // v runs from the south pole to the north pole.
    EXPECT_NEAR(vertex.position.y, 0.5f * -std::cos(vertex.uv.y * 3.14159265f), 1e-5f);
    // u turns from +x towards +z.
    if (std::fabs(vertex.position.y) < 0.499f) {
      // Vertices at the poles are left out: x and z are near zero there, so their direction says
      // nothing. Elsewhere u = 0.25 gives a quarter turn, which is +z.
      const float angle = vertex.uv.x * 2.0f * 3.14159265f;
      const Vec3 flat = glm::normalize(Vec3(vertex.position.x, 0.0f, vertex.position.z));
      EXPECT_NEAR(glm::distance(flat, Vec3(std::cos(angle), 0.0f, std::sin(angle))), 0.0f, 1e-4f) << vertex.uv.x;
    }
  }
}

TEST(MeshTest, QuadIsAUnitSquareInXzWithUvAlongXAndZ) {
  const MeshPtr quad = meshes::quad();
  ASSERT_EQ(quad->vertices.size(), 4u);
  EXPECT_EQ(quad->indices.size(), 6u);
  for (const Vertex& vertex : quad->vertices) {
    EXPECT_FLOAT_EQ(vertex.position.y, 0.0f);
    EXPECT_FLOAT_EQ(std::fabs(vertex.position.x), 0.5f);
    EXPECT_FLOAT_EQ(std::fabs(vertex.position.z), 0.5f);
    EXPECT_EQ(vertex.normal, Vec3(0.0f, 1.0f, 0.0f));
    // Exact comparison works because halves are exact in binary: the corner (-0.5, -0.5) maps to
    // (0, 0) and (0.5, 0.5) to (1, 1).
    EXPECT_EQ(vertex.uv, Vec2(vertex.position.x + 0.5f, vertex.position.z + 0.5f));
  }
}

TEST(MeshTest, RingSpansItsRadiiWithUFromInnerToOuterEdge) {
  struct Case {
    float inner, outer;
    int segments;
  };
  // An inner radius of 0 puts the inner edge at the centre, and the last case shows that radii
  // above 1 are taken as they are.
  for (const Case& c : {Case{0.5f, 1.0f, 96}, Case{0.0f, 1.0f, 12}, Case{1.2f, 2.7f, 5}}) {
    const MeshPtr ring = meshes::ring(c.inner, c.outer, c.segments);
    // Two vertices for each of segments + 1 columns, the last column closing the ring. For 12
    // segments that is 26 vertices and 72 indices.
    EXPECT_EQ(ring->vertices.size(), static_cast<size_t>(2 * (c.segments + 1)));
    EXPECT_EQ(ring->indices.size(), static_cast<size_t>(6 * c.segments));
    // The arguments are halved to get distances in the mesh, so an outer value of 2.7 reaches
    // 1.35.
    EXPECT_FLOAT_EQ(ring->boundingRadius, c.outer * 0.5f);
    for (const Vertex& vertex : ring->vertices) {
      EXPECT_FLOAT_EQ(vertex.position.y, 0.0f);
      const float radius = glm::length(vertex.position);
      EXPECT_NEAR(radius, (vertex.uv.x == 0.0f ? c.inner : c.outer) * 0.5f, 1e-5f);
      EXPECT_TRUE(vertex.uv.x == 0.0f || vertex.uv.x == 1.0f);
      EXPECT_GE(vertex.uv.y, 0.0f);
      EXPECT_LE(vertex.uv.y, 1.0f);
    }
  }
}

TEST(MeshTest, RockIsTheSameForASeedAndDiffersBetweenSeeds) {
  const MeshPtr a = meshes::rock(5), again = meshes::rock(5), other = meshes::rock(6);
  // The sizes must agree first, since the loop indexes both meshes with one counter.
  ASSERT_EQ(a->vertices.size(), again->vertices.size());
  EXPECT_EQ(a->indices, again->indices);
  for (size_t i = 0; i < a->vertices.size(); ++i) {
    ASSERT_EQ(a->vertices[i].position, again->vertices[i].position);
    ASSERT_EQ(a->vertices[i].normal, again->vertices[i].normal);
    ASSERT_EQ(a->vertices[i].uv, again->vertices[i].uv);
  }
  // The seed moves vertices but does not change their number, so the two rocks can be compared
  // vertex by vertex.
  ASSERT_EQ(a->vertices.size(), other->vertices.size());
  size_t moved = 0;
  for (size_t i = 0; i < a->vertices.size(); ++i) {
    if (glm::distance(a->vertices[i].position, other->vertices[i].position) > 1e-3f) ++moved;
  }
  // A few vertices may land close together by chance, so the check asks for more than half to have
  // moved noticeably.
  EXPECT_GT(moved, a->vertices.size() / 2);
}

TEST(MeshTest, RockFitsRadiusHalfAndIsFaceted) {
  for (uint32_t seed : {1u, 2u, 3u, 40u}) {
    const MeshPtr rock = meshes::rock(seed, 3, 0.35f);
    EXPECT_EQ(rock->name, "rock");
    // 20 faces split into four, three times; each triangle with its own corners.
    EXPECT_EQ(rock->indices.size(), 20u * 64u * 3u);
    // As many vertices as indices, 3840 here, means that no corner is shared between triangles.
    EXPECT_EQ(rock->vertices.size(), rock->indices.size());
    EXPECT_NEAR(rock->boundingRadius, 0.5f, 1e-5f);
    // Starts above the largest distance possible, 0.5, so the first vertex replaces it.
    float nearest = 1.0f;
    for (const Vertex& vertex : rock->vertices) nearest = std::min(nearest, glm::length(vertex.position));
    // The pair of bounds keeps dents from reaching near the centre and still demands a visible
    // deviation from a sphere.
    EXPECT_GT(nearest, 0.15f) << "seed " << seed;
    EXPECT_LT(nearest, 0.45f) << "seed " << seed << " is hardly irregular";
    // Normals lean towards their face: neighbouring faces shade apart.
    for (size_t t = 0; t < rock->indices.size(); t += 3) {
      // Vertices are read at t directly, not through the indices, so this relies on the corners
      // being stored in triangle order.
      const Vec3 a = rock->vertices[t].position, b = rock->vertices[t + 1].position, c = rock->vertices[t + 2].position;
      const Vec3 face = glm::normalize(glm::cross(b - a, c - a));
      // A cosine of 0.8 allows the normal to lean about 37 degrees from its face.
      ASSERT_GT(glm::dot(face, rock->vertices[t].normal), 0.8f);
    }
  }
}

TEST(MeshTest, RockUvDoesNotStretchAcrossTheDateLine) {
  const MeshPtr rock = meshes::rock(3);
  for (size_t t = 0; t < rock->indices.size(); t += 3) {
    const Vertex* corners = &rock->vertices[t];
    // Faces around a pole span many longitudes by nature.
    if (std::max({corners[0].uv.y, corners[1].uv.y, corners[2].uv.y}) > 0.85f) continue;
    if (std::min({corners[0].uv.y, corners[1].uv.y, corners[2].uv.y}) < 0.15f) continue;
    // A face across the seam with u values of 0.98 and 0.02 would squeeze nearly the whole map
    // into it. Carried on past the edge, as 0.98 and 1.02, it spans just 0.04.
    const float u0 = corners[0].uv.x, u1 = corners[1].uv.x, u2 = corners[2].uv.x;
    EXPECT_LT(std::max({u0, u1, u2}) - std::min({u0, u1, u2}), 0.1f) << "triangle " << t / 3 << " wraps the map";
  }
}

}  // namespace
}  // namespace platform
