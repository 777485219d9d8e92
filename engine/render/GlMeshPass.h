#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/render/GlApi.h"
#include <glm/glm.hpp>

#include "engine/render/DimFold.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class MeshRenderer;
class GameObject;
class SceneManager;

// The 3D half of GlRenderer: every active MeshRenderer through one camera,
// Lambert-lit by the scene's Light plus ambient, depth-tested. Opaque
// meshes are drawn instanced, one draw per mesh kind (a crowd of figures
// costs five draws); translucent ones follow, back to front.
class GlMeshPass {
 public:
  GlMeshPass() = default;
  ~GlMeshPass();
  GlMeshPass(const GlMeshPass&) = delete;
  GlMeshPass& operator=(const GlMeshPass&) = delete;

  bool Init(std::string* error);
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
    float depth;        // the origin's, in view space (negative ahead)
    float nearZ = 0.0f;  // the view-space depths the mesh spans
    float farZ = 0.0f;
    int layer = 0;       // of its kind's depth layers, 0 the nearest
  };
  void Collect(GameObject& object, const glm::mat4& parent);
  // Orders the opaque items of each kind by depth layers, nearest first
  // (OrderByLayers).
  void OrderOpaque(const glm::mat4& view);
  void OrderByLayers(std::size_t first, std::size_t end);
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
  std::vector<std::size_t> byNear_;  // scratch of OrderByLayers
};

}  // namespace engine
