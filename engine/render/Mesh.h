#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// The procedural shapes every 3D object is built from, sized like Unity's
// primitives so a scene can be authored the same way:
//   Box       1 × 1 × 1, centred on the origin
//   Sphere    diameter 1, centred
//   Capsule   diameter 1, height 2 along y (hemispheres included), centred
//   Cylinder  diameter 1, height 2 along y, capped, centred
//   Plane     10 × 10 in x/z at y = 0, facing +y (seen from above only)
// Scale the object to size them. Triangles wind counter-clockwise seen
// from outside; normals are unit length.
enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane };

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles
};

class Mesh {
 public:
  static MeshData Build(MeshKind kind);
  // "box", "sphere", "capsule", "cylinder", "plane" (also "cube", "quad"
  // → box and plane; any case).
  static std::optional<MeshKind> Parse(std::string_view name);
  static const char* Name(MeshKind kind);
};

}  // namespace engine
