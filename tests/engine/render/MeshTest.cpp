/*
 * Checks the vertex data that Mesh::Build makes for five shapes, without a display or GL. The
 * MeshKinds suite runs once per shape and tests indices, normals and winding, while the plain
 * tests compare bounding boxes with fixed sizes and convert between names and kinds. BoundsOf and
 * ExpectVec do the measuring and comparing for the size test.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

struct Bounds {
  // Starts inside out, so the first vertex replaces both corners; a mesh without vertices would
  // keep low above high.
  glm::vec3 low{1e9f};
  glm::vec3 high{-1e9f};
};

Bounds BoundsOf(const MeshData& mesh) {
  Bounds bounds;
  for (const MeshVertex& vertex : mesh.vertices) {
    bounds.low = glm::min(bounds.low, vertex.position);
    bounds.high = glm::max(bounds.high, vertex.position);
  }
  return bounds;
}

void ExpectVec(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class MeshKinds : public ::testing::TestWithParam<MeshKind> {};

TEST_P(MeshKinds, TrianglesAreValidAndFaceOutwards) {
  const MeshData mesh = Mesh::Build(GetParam());
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  // Asserted rather than expected, because the loop below uses these indices to read vertices.
  for (std::uint16_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
  for (const MeshVertex& vertex : mesh.vertices) EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    // Its length is twice the triangle's area, so zero means corners that coincide or lie on one
    // line. Swapping two corners flips its sign, which is how wrong winding shows.
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
    // Counter-clockwise from outside: the face normal agrees with the vertex normals.
    EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << Mesh::Name(GetParam()) << " triangle " << i / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, MeshKinds,
                         ::testing::Values(MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder,
                                           MeshKind::Plane),
                         [](const auto& info) { return std::string(Mesh::Name(info.param)); });

TEST(Mesh, SizesMatchUnitysPrimitives) {
  Bounds box = BoundsOf(Mesh::Build(MeshKind::Box));
  ExpectVec(box.low, glm::vec3(-0.5f));
  ExpectVec(box.high, glm::vec3(0.5f));
  Bounds sphere = BoundsOf(Mesh::Build(MeshKind::Sphere));
  ExpectVec(sphere.high, glm::vec3(0.5f));
  Bounds capsule = BoundsOf(Mesh::Build(MeshKind::Capsule));
  ExpectVec(capsule.low, {-0.5f, -1.0f, -0.5f});
  ExpectVec(capsule.high, {0.5f, 1.0f, 0.5f});
  Bounds cylinder = BoundsOf(Mesh::Build(MeshKind::Cylinder));
  ExpectVec(cylinder.high, {0.5f, 1.0f, 0.5f});
  Bounds plane = BoundsOf(Mesh::Build(MeshKind::Plane));
  ExpectVec(plane.low, {-5.0f, 0.0f, -5.0f});
  ExpectVec(plane.high, {5.0f, 0.0f, 5.0f});
  for (const MeshVertex& vertex : Mesh::Build(MeshKind::Plane).vertices) ExpectVec(vertex.normal, {0, 1, 0});
}

TEST(Mesh, NamesParseBothWays) {
  // Box also answers to "Cube", and the mixed spellings here show that case is ignored.
  EXPECT_EQ(Mesh::Parse("Cube"), MeshKind::Box);
  EXPECT_EQ(Mesh::Parse("capsule"), MeshKind::Capsule);
  EXPECT_EQ(Mesh::Parse("CYLINDER"), MeshKind::Cylinder);
  EXPECT_FALSE(Mesh::Parse("torus").has_value());
  for (MeshKind kind : {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Plane}) {
    EXPECT_EQ(Mesh::Parse(Mesh::Name(kind)), kind);
  }
}

}  // namespace
}  // namespace engine
