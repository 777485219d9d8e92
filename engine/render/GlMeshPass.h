#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/render/GlApi.h"
#include <glm/glm.hpp>

#include "engine/render/DimFold.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshOrder.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class MeshRenderer;
class GameObject;
class SceneManager;

// The 3D half of GlRenderer: every active MeshRenderer through one camera,
// Lambert-lit by the scene's Light plus ambient, depth-tested. Opaque
// meshes are drawn instanced, kind by kind in a fixed order, a few draws a
// kind (MeshOrder: nearest first where the picture allows; a crowd of
// figures costs a dozen draws); translucent ones follow, back to front.
class GlMeshPass {
 public:
  GlMeshPass() = default;
  ~GlMeshPass();
  GlMeshPass(const GlMeshPass&) = delete;
  GlMeshPass& operator=(const GlMeshPass&) = delete;

  bool Init(std::string* error);
  // Whether opaque meshes go nearest first (MeshOrder; on by default); off,
  // each kind in the order Gather found them, the picture the same.
  void OrderMeshes(bool on) { ordering_ = on; }
  // Lists the active MeshRenderers of the loaded scenes for Draw.
  void Gather(const SceneManager& scenes);
  // Whether Gather found translucent meshes. Blending clamps each of their
  // sums to 1, which a dim folded into the colours cannot follow.
  bool hasTranslucent() const { return !translucent_.empty(); }
  // Draws what Gather listed, lit by the scenes' Light, into the current
  // viewport, whose width/height is `aspect`, every colour folded with
  // `folded` (a dim's DimFold::ShaderValues, or the default, which changes
  // nothing).
  void Draw(const SceneManager& scenes, const Camera& camera, float aspect, const DimFold::Uniforms& folded,
            FrameStats& stats);

 private:
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
  };
  // One instance as the vertex shader reads it.
  struct Instance {
    glm::mat4 model;
    glm::vec3 normal[3];
    glm::vec4 color;
    glm::vec3 emissive;
  };
  struct Item {
    MeshKind kind;
    Instance instance;
    float depth;  // the origin's, in view space (negative ahead)
    bool evenIfEqual = false;  // drawn with GL_LEQUAL (MeshOrder)
  };
  void Collect(GameObject& object, const glm::mat4& parent);
  // Orders the opaque items of each kind nearest first where that keeps
  // the picture (MeshOrder).
  void OrderOpaque(const glm::mat4& view, const MeshOrder::View& camera);
  // Draws `count` instances of `kind` starting at instance `first` of the
  // uploaded buffer.
  void DrawInstances(MeshKind kind, std::size_t first, std::size_t count);

  GlProgram program_;
  GLint uViewProjection_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1;
  GLint uFold_ = -1, uFoldWindow_ = -1;
  std::array<GpuMesh, 5> meshes_{};
  GLuint instances_ = 0;
  std::vector<Item> opaque_;
  std::vector<Item> translucent_;
  std::vector<Instance> upload_;
  bool ordering_ = true;
  MeshOrder order_;
  std::vector<MeshOrder::Entry> entries_;  // scratch of OrderOpaque
  std::vector<MeshOrder::Placed> placed_;
  std::vector<Item> sorted_;
};

}  // namespace engine
