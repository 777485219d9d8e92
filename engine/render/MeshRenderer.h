#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws one procedural mesh (Mesh.h) at its object's transform in a flat
// colour, lit by the scene's Light; the emissive colour is added unlit
// (eyes, lamps, hit flashes). A colour with alpha below 1 is drawn blended
// after the opaque meshes.
//
// Prefab fields: "mesh" ("box", "sphere", "capsule", "cylinder", "plane";
// default "box"), "color" ([r, g, b(, a)] or "#rrggbb", default light grey),
// "emissive" (colour, default black).
class MeshRenderer : public Component {
 public:
  MeshKind mesh() const { return mesh_; }
  void mesh(MeshKind value) { mesh_ = value; }
  const glm::vec4& color() const { return color_; }
  void color(const glm::vec4& value) { color_ = value; }
  float alpha() const { return color_.a; }
  void alpha(float value) { color_.a = value; }
  const glm::vec3& emissive() const { return emissive_; }
  void emissive(const glm::vec3& value) { emissive_ = value; }

  void Load(const Fields& fields) override;

 private:
  MeshKind mesh_ = MeshKind::Box;
  glm::vec4 color_{0.8f, 0.8f, 0.8f, 1.0f};
  glm::vec3 emissive_{0.0f};
};

}  // namespace engine
