/*
 * Draws the 3D meshes of the loaded scenes with one shader program and hardware instancing. Init
 * runs once and gives the mesh kinds their static vertex and index buffers, while per-instance
 * data goes through one shared buffer. In a frame Gather must come before Draw: it fills the
 * opaque and translucent lists, which Draw then sorts, uploads back to back and draws in that same
 * order. The position of an item in the lists is therefore also its instance number in the buffer.
 */
#include "engine/render/GlMeshPass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// A matrix attribute takes one location per column, so i_model fills 2 to 5 and i_normalMatrix 6
// to 8, which is why i_color comes at 9.
const char* kVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 i_model;
layout(location = 6) in mat3 i_normalMatrix;
layout(location = 9) in vec4 i_color;
layout(location = 10) in vec3 i_emissive;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_emissive;
void main() {
  v_normal = i_normalMatrix * a_normal;
  v_color = i_color;
  v_emissive = i_emissive;
  gl_Position = u_viewProjection * (i_model * vec4(a_position, 1.0));
}
)";

// Fold is not declared here; Init puts DimFold's shader code in front. The light direction points
// away from the light, hence the minus sign. The colour leaves multiplied by its alpha, which the
// blend function in Draw counts on.
const char* kFragmentShader = R"(
in vec3 v_normal;
in vec4 v_color;
in vec3 v_emissive;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal);
  float diffuse = max(dot(n, -u_lightDir), 0.0);
  vec3 lit = v_color.rgb * (u_ambient + u_lightColor * diffuse) + v_emissive;
  // Clamped as the colour buffer would, before the dim is folded in.
  o_color = Fold(clamp(vec4(lit * v_color.a, v_color.a), 0.0, 1.0));
}
)";

// Init builds buffers for the kinds listed here, and their enum values index meshes_, which has
// five slots. A new kind needs an entry here, a slot there and a case in HalfExtents.
constexpr MeshKind kKinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Plane};
// The box each mesh kind fits in, as half extents (Mesh.h gives the sizes).
glm::vec3 HalfExtents(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box:
    case MeshKind::Sphere: return glm::vec3(0.5f);
    case MeshKind::Capsule:
    case MeshKind::Cylinder: return {0.5f, 1.0f, 0.5f};
    case MeshKind::Plane: return {5.0f, 0.0f, 5.0f};
  }
  return glm::vec3(1.0f);
}

// These must match the layout locations in the vertex shader.
constexpr GLuint kModelLocation = 2;
constexpr GLuint kNormalLocation = 6;
constexpr GLuint kColorLocation = 9;
constexpr GLuint kEmissiveLocation = 10;

}  // namespace

// Deleting needs the GL context to be current still. Names left at zero by an Init that failed or
// never ran are skipped.
GlMeshPass::~GlMeshPass() {
  for (GpuMesh& mesh : meshes_) {
    if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
    if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
  }
  if (instances_) glDeleteBuffers(1, &instances_);
}

bool GlMeshPass::Init(std::string* error) {
  // GLSL wants a function declared before its use, so the code for Fold goes ahead of the main
  // that calls it.
  const std::string fragment = std::string(DimFold::kShaderCode) + kFragmentShader;
  if (!program_.Build(kVertexShader, fragment.c_str(), error)) return false;
  uViewProjection_ = program_.Uniform("u_viewProjection");
  uFold_ = program_.Uniform("u_fold");
  uFoldWindow_ = program_.Uniform("u_foldWindow");
  uLightDir_ = program_.Uniform("u_lightDir");
  uLightColor_ = program_.Uniform("u_lightColor");
  uAmbient_ = program_.Uniform("u_ambient");
  glGenBuffers(1, &instances_);
  for (MeshKind kind : kKinds) {
    const MeshData data = Mesh::Build(kind);
    GpuMesh& mesh = meshes_[static_cast<std::size_t>(kind)];
    glGenVertexArrays(1, &mesh.vao);
    // The vertex array records the attribute setup and the index buffer binding made while it is
    // bound, so DrawInstances gets them back by binding it alone.
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex. The
    // pointers are left to DrawInstances, as they depend on the first instance drawn.
    for (GLuint i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(kModelLocation + i);
      glVertexAttribDivisor(kModelLocation + i, 1);
    }
    for (GLuint i = 0; i < 3; ++i) {
      glEnableVertexAttribArray(kNormalLocation + i);
      glVertexAttribDivisor(kNormalLocation + i, 1);
    }
    glEnableVertexAttribArray(kColorLocation);
    glVertexAttribDivisor(kColorLocation, 1);
    glEnableVertexAttribArray(kEmissiveLocation);
    glVertexAttribDivisor(kEmissiveLocation, 1);
    glGenBuffers(1, &mesh.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  }
  // Unbound so that a later index buffer binding cannot change the last mesh's vertex array.
  glBindVertexArray(0);
  return true;
}

// Walks the hierarchy depth first, handing the world matrix down. An inactive or destroyed object
// ends the walk there, so its children are left out too. Alpha below 1 decides that an item is
// translucent.
void GlMeshPass::Collect(GameObject& object, const glm::mat4& parent) {
  if (!object.activeSelf() || object.destroyed()) return;
  const glm::mat4 model = parent * object.transform().LocalMatrix();
  for (const auto& component : object.Components()) {
    const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
    if (!renderer || !renderer->enabled()) continue;
    Item item{renderer->mesh(), {}, 0.0f};
    item.instance.model = model;
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
    // stretching x by 2 scales a normal's x by 0.5. The fragment shader restores the length.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    for (int c = 0; c < 3; ++c) item.instance.normal[c] = normal[c];
    item.instance.color = renderer->color();
    item.instance.emissive = renderer->emissive();
    (renderer->color().a < 1.0f ? translucent_ : opaque_).push_back(item);
  }
  Transform& transform = object.transform();
  for (int i = 0; i < transform.childCount(); ++i) Collect(transform.GetChild(i).gameObject(), model);
}

void GlMeshPass::OrderOpaque(const glm::mat4& view, const MeshOrder::View& camera) {
  // One instanced draw a kind, in a fixed order of kinds.
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.kind < b.kind; });
  // Without ordering, freshly gathered items keep evenIfEqual false, so Draw makes one call per
  // kind.
  if (!ordering_) return;
  entries_.clear();
  for (const Item& item : opaque_) {
    // entries_ runs parallel to opaque_, so a placed index can be used to look up the item below.
    // The group carries the kind.
    entries_.push_back(MeshOrder::Measure(item.instance.model, HalfExtents(item.kind), view));
    entries_.back().group = static_cast<int>(item.kind);
  }
  order_.Order(entries_, camera, placed_);
  sorted_.clear();
  for (const MeshOrder::Placed& placed : placed_) {
    sorted_.push_back(opaque_[placed.index]);
    sorted_.back().evenIfEqual = placed.evenIfEqual;
  }
  // Swapping instead of copying lets both vectors keep their storage for later frames.
  opaque_.swap(sorted_);
}

void GlMeshPass::DrawInstances(MeshKind kind, std::size_t first, std::size_t count) {
  if (count == 0) return;
  const GpuMesh& mesh = meshes_[static_cast<std::size_t>(kind)];
  glBindVertexArray(mesh.vao);
  // glVertexAttribPointer captures the buffer bound at the time of the call, so this has to come
  // before the pointers are set.
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // GLES 3.0 has no base instance: the attributes start at `first` instead.
  const std::size_t base = first * sizeof(Instance);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  // With tightly packed glm types an Instance is 128 bytes and its color lies at offset 100, so
  // for `first` = 3 the model starts at byte 384 and the color at 484.
  auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  for (GLuint i = 0; i < 4; ++i) {
    glVertexAttribPointer(kModelLocation + i, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) + i * sizeof(glm::vec4)));
  }
  for (GLuint i = 0; i < 3; ++i) {
    glVertexAttribPointer(kNormalLocation + i, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, normal) + i * sizeof(glm::vec3)));
  }
  glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
  glVertexAttribPointer(kEmissiveLocation, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emissive)));
  // The null pointer means offset zero in the index buffer held by the vertex array. The index
  // type matches the 16-bit indices Init uploaded.
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
}

// Starts both lists afresh, so they describe the scenes as of this call until the next one.
void GlMeshPass::Gather(const SceneManager& scenes) {
  opaque_.clear();
  translucent_.clear();
  const glm::mat4 identity(1.0f);
  for (int s = 0; s < scenes.sceneCount(); ++s) {
    const Scene& scene = scenes.GetSceneAt(s);
    for (int r = 0; r < scene.rootCount(); ++r) Collect(scene.GetRoot(r), identity);
  }
}

void GlMeshPass::Draw(const SceneManager& scenes, const Camera& camera, float aspect, const DimFold::Uniforms& folded,
                      FrameStats& stats) {
  if (opaque_.empty() && translucent_.empty()) return;
  const glm::mat4 view = camera.ViewMatrix();
  const glm::mat4 viewProjection = camera.ProjectionMatrix(aspect) * view;

  // The last column of the inverse view matrix is the camera's position in the world.
  OrderOpaque(view, {glm::vec3(glm::inverse(view)[3]), camera.nearClip(), camera.farClip()});
  // The translucent ones farthest first.
  for (Item& item : translucent_) item.depth = (view * item.instance.model[3]).z;
  // View space depth is negative ahead of the camera, so ascending order puts -10 before -2, the
  // farther one first. Ties stay in the order Gather found them.
  std::stable_sort(translucent_.begin(), translucent_.end(),
                   [](const Item& a, const Item& b) { return a.depth < b.depth; });
  // Opaque items come first, so translucent item i is instance opaque_.size() + i. Both lists must
  // keep their order from here on.
  upload_.clear();
  for (const Item& item : opaque_) upload_.push_back(item.instance);
  for (const Item& item : translucent_) upload_.push_back(item.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data(),
               GL_STREAM_DRAW);

  // glUniform calls write to the program in use, so this precedes them.
  program_.Use();
  // Fallback lighting for scenes in which no Light is found.
  glm::vec3 lightDir = glm::normalize(glm::vec3(-0.3f, -1.0f, -0.45f));
  glm::vec3 lightColor(0.9f);
  glm::vec3 ambient(0.35f, 0.35f, 0.4f);
  if (const Light* light = Light::Find(scenes)) {
    lightDir = light->direction();
    lightColor = light->color() * light->intensity();
    ambient = light->ambient();
  }
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform3fv(uLightDir_, 1, &lightDir[0]);
  glUniform3fv(uLightColor_, 1, &lightColor[0]);
  glUniform3fv(uAmbient_, 1, &ambient[0]);
  glUniform4fv(uFold_, 1, &folded.fold[0]);
  glUniform4fv(uFoldWindow_, 1, &folded.window[0]);

  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  // Splits the opaque list into runs of equal kind and evenIfEqual, since the depth function
  // cannot change within a draw. Two boxes with false, one box with true and a sphere make three
  // draws, starting at 0, 2 and 3.
  std::size_t first = 0;
  while (first < opaque_.size()) {
    std::size_t end = first;
    while (end < opaque_.size() && opaque_[end].kind == opaque_[first].kind &&
           opaque_[end].evenIfEqual == opaque_[first].evenIfEqual) {
      ++end;
    }
    glDepthFunc(opaque_[first].evenIfEqual ? GL_LEQUAL : GL_LESS);
    DrawInstances(opaque_[first].kind, first, end - first);
    ++stats.meshDraws;
    first = end;
  }
  glDepthFunc(GL_LESS);
  if (!translucent_.empty()) {
    glEnable(GL_BLEND);
    // The source factor is one because the shader has already multiplied the colour by alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent meshes are still tested against the opaque depth but write none, so they do not
    // cut each other out.
    glDepthMask(GL_FALSE);
    for (std::size_t i = 0; i < translucent_.size(); ++i) {
      // Drawn singly, because back to front order can mix the kinds.
      DrawInstances(translucent_[i].kind, opaque_.size() + i, 1);
      ++stats.meshDraws;
    }
    // glClear obeys the depth mask too, so it must be on again for later depth clears.
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
  stats.meshes += static_cast<int>(opaque_.size() + translucent_.size());
}

}  // namespace engine
