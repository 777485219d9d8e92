/*
 * Builds the vertex and index lists of five fixed shapes. Box and plane are made of flat quads;
 * sphere, capsule and cylinder sweep a profile of points around the y axis, and the cylinder adds
 * two flat caps. The helpers append to the mesh they are given and offset their indices by the
 * vertices already in it, so several parts can share one mesh.
 */
#include "engine/render/Mesh.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The index the next vertex will get, so take it before pushing any. Indices have 16 bits, which
// limits a mesh to 65536 vertices; the largest shape here, the capsule, has 18 rings of 25, or
// 450.
std::uint16_t Index(const MeshData& mesh) { return static_cast<std::uint16_t>(mesh.vertices.size()); }

void AddQuad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
  // a b c d counter-clockwise seen from the side `normal` points to.
  const std::uint16_t base = Index(mesh);
  for (const glm::vec3& p : {a, b, c, d}) mesh.vertices.push_back({p, normal});
  // Splits the quad along its a-c diagonal into a b c and a c d, which both keep the winding of
  // the corners. For the second quad of a mesh base is 4, giving 4 5 6 and 4 6 7.
  for (int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
}

MeshData Box() {
  MeshData mesh;
  const float h = 0.5f;
  AddQuad(mesh, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});      // front +z
  AddQuad(mesh, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});  // back -z
  AddQuad(mesh, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});       // right +x
  AddQuad(mesh, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});  // left -x
  AddQuad(mesh, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});       // top +y
  AddQuad(mesh, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});  // bottom -y
  return mesh;
}

MeshData Plane() {
  MeshData mesh;
  const float h = 5.0f;
  AddQuad(mesh, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
  return mesh;
}

// A surface of revolution about y: `profile` gives (radius, y, normal in the
// r/y plane) from bottom to top; each ring gets `segments` + 1 vertices.
struct ProfilePoint {
  float radius;
  float y;
  glm::vec2 normal;  // (outward, up)
};

void AddRevolution(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
  const std::uint16_t base = Index(mesh);
  for (const ProfilePoint& point : profile) {
    // The last vertex of a ring repeats the position of the first, so the triangle loop below can
    // use s + 1 without wrapping around.
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float x = std::sin(angle);
      const float z = std::cos(angle);
      // The outward part of the profile normal turns with the angle just as the radius does, while
      // its y part stays the same.
      const glm::vec3 normal = glm::normalize(glm::vec3(x * point.normal.x, point.normal.y, z * point.normal.x));
      mesh.vertices.push_back({{x * point.radius, point.y, z * point.radius}, normal});
    }
  }
  const int ring = segments + 1;
  for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      // a and b are neighbours on the lower ring, c and d the vertices above them. With 24
      // segments a ring has 25 vertices, so base 0, r = 1 and s = 2 give 27, 28, 52 and 53.
      const auto a = static_cast<std::uint16_t>(base + static_cast<int>(r) * ring + s);
      const auto b = static_cast<std::uint16_t>(a + 1);
      const auto c = static_cast<std::uint16_t>(a + ring);
      const auto d = static_cast<std::uint16_t>(c + 1);
      // Skip the degenerate halves at the poles.
      if (profile[r].radius > 0.0f) {
        for (std::uint16_t i : {a, b, d}) mesh.indices.push_back(i);
      }
      if (profile[r + 1].radius > 0.0f) {
        for (std::uint16_t i : {a, d, c}) mesh.indices.push_back(i);
      }
    }
  }
}

void AddCap(MeshData& mesh, float y, float radius, bool up, int segments) {
  // The cap has rim vertices of its own because its normals point along y; sharing those of the
  // side would smooth the shading across the edge.
  const std::uint16_t center = Index(mesh);
  const glm::vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
  mesh.vertices.push_back({{0.0f, y, 0.0f}, normal});
  for (int s = 0; s <= segments; ++s) {
    const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    mesh.vertices.push_back({{std::sin(angle) * radius, y, std::cos(angle) * radius}, normal});
  }
  for (int s = 0; s < segments; ++s) {
    const auto a = static_cast<std::uint16_t>(center + 1 + s);
    const auto b = static_cast<std::uint16_t>(a + 1);
    // Angles run from +z towards +x, which is counter-clockwise seen from above. So a before b
    // faces up, and the lower cap swaps them to face down.
    if (up) {
      for (std::uint16_t i : {center, a, b}) mesh.indices.push_back(i);
    } else {
      for (std::uint16_t i : {center, b, a}) mesh.indices.push_back(i);
    }
  }
}

// Points of a half circle of `radius` centred at height `centerY`, from
// angle `from` to `to` (radians, 0 at the equator, +π/2 at the top).
void AddArc(std::vector<ProfilePoint>& profile, float radius, float centerY, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    const float c = std::cos(a);
    const float s = std::sin(a);
    // In float arithmetic the cosine at ±π/2 is a tiny number rather than 0. Snapping it puts the
    // whole pole ring on the axis and lets the radius tests in AddRevolution recognise it.
    profile.push_back({std::abs(c) < 1e-6f ? 0.0f : radius * c, centerY + radius * s, {c, s}});
  }
}

MeshData Sphere() {
  MeshData mesh;
  std::vector<ProfilePoint> profile;
  AddArc(profile, 0.5f, 0.0f, -kPi / 2, kPi / 2, 16);
  AddRevolution(mesh, profile, 24);
  return mesh;
}

MeshData Capsule() {
  MeshData mesh;
  std::vector<ProfilePoint> profile;
  AddArc(profile, 0.5f, -0.5f, -kPi / 2, 0.0f, 8);
  // The first arc ends at y = -0.5 and this one starts at y = 0.5, both with radius 0.5, so
  // AddRevolution joins the two rings into the straight side.
  AddArc(profile, 0.5f, 0.5f, 0.0f, kPi / 2, 8);
  AddRevolution(mesh, profile, 24);
  return mesh;
}

MeshData Cylinder() {
  MeshData mesh;
  AddRevolution(mesh, {{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}}, 24);
  AddCap(mesh, 1.0f, 0.5f, true, 24);
  AddCap(mesh, -1.0f, 0.5f, false, 24);
  return mesh;
}

}  // namespace

MeshData Mesh::Build(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box: return Box();
    case MeshKind::Sphere: return Sphere();
    case MeshKind::Capsule: return Capsule();
    case MeshKind::Cylinder: return Cylinder();
    case MeshKind::Plane: return Plane();
  }
  // Reached only by a value outside the enum, which becomes a box here and in Name alike.
  return Box();
}

std::optional<MeshKind> Mesh::Parse(std::string_view name) {
  std::string key;
  // tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char first.
  for (char c : name) key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (key == "box" || key == "cube") return MeshKind::Box;
  if (key == "sphere") return MeshKind::Sphere;
  if (key == "capsule") return MeshKind::Capsule;
  if (key == "cylinder") return MeshKind::Cylinder;
  if (key == "plane" || key == "quad") return MeshKind::Plane;
  return std::nullopt;
}

// Each name returned here is one that Parse turns back into the same kind.
const char* Mesh::Name(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box: return "box";
    case MeshKind::Sphere: return "sphere";
    case MeshKind::Capsule: return "capsule";
    case MeshKind::Cylinder: return "cylinder";
    case MeshKind::Plane: return "plane";
  }
  return "box";
}

}  // namespace engine
