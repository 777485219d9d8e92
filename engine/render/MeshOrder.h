#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// The order opaque meshes are drawn in: nearest first, so that the depth
// test turns away what near meshes hide before it is shaded, yet the same
// picture as drawing them in the order they come. With the depth test
// GL_LESS a pixel shows the nearest fragment whatever the order, except
// where two are equally deep: there the first drawn stays. Two meshes can
// be equally deep at a pixel only where their surfaces come within the
// depth buffer's resolution of each other, so only meshes whose bounds come
// that close keep their order. A mesh that comes before every other it may
// meet wins all its ties: drawn with GL_LEQUAL it still does, wherever it
// goes, so it is not held back at all (the ring's apron can follow the mat
// lying on it).
class MeshOrder {
 public:
  // A mesh's bounds in world space: the points centre + Σ tᵢ·axis[i] for
  // |tᵢ| ≤ 1 (the model matrix applied to its box; an axis may be zero).
  struct Bounds {
    glm::vec3 centre{0.0f};
    glm::vec3 axis[3]{};
  };
  struct Entry {
    Bounds bounds;
    float nearZ = 0.0f;  // the view-space depths it spans (negative ahead)
    float farZ = 0.0f;
    float centreZ = 0.0f;  // its centre's
    int group = 0;  // entries come by group, and the order keeps the groups in turn
  };
  // The camera: where it is, and its clip planes as distances.
  struct View {
    glm::vec3 eye{0.0f};
    float nearClip = 0.1f;
    float farClip = 200.0f;
  };
  // One entry in the order, and whether it is drawn with GL_LEQUAL.
  struct Placed {
    std::uint32_t index;
    bool evenIfEqual;
  };

  // The bounds of the box of half extents `half` under `model`, and the
  // view-space depths it spans under `view`.
  static Entry Measure(const glm::mat4& model, const glm::vec3& half, const glm::mat4& view);
  // Whether a point of `a` and one of `b` may lie within `gap` of each
  // other: no axis among their faces' normals and their edges' cross
  // products separates them by more. An axis too short to trust does not.
  static bool MayMeet(const Bounds& a, const Bounds& b, float gap);
  // How close two surfaces at view distance `distance` may come and still
  // be drawn equally deep, with a camera whose near plane is `nearClip`: the
  // spacing of a 24-bit depth buffer there, many times over, and the drift
  // of a vertex snapped to the rasterizer's grid.
  static float TieGap(float distance, float nearClip);
  // Whether `b` lies wholly beyond a plane of `a`'s (touching it will do,
  // or coming within `gap` of it) on the side of `eye`: then `a` can hide
  // none of `b` from there.
  static bool Shields(const Bounds& a, const Bounds& b, const glm::vec3& eye, float gap);

  // Fills `order` with every entry of `entries`: group by group, each time
  // the nearest (by centre, the earlier of equals) of those whose earlier
  // entries that may meet them are all placed. An entry that no earlier one
  // may meet (a free one), and that lies wholly nearer than the far plane
  // (GL_LEQUAL would let it through the depth buffer's clear there), waits
  // instead for those of its group it may meet that shield it, and holds
  // back only those that do not. Free ones that end up after one they may
  // meet then join the last of them in their group, drawn with GL_LEQUAL:
  // three draws a group at most.
  void Order(std::span<const Entry> entries, const View& view, std::vector<Placed>& order);

 private:
  // Pairs (earlier, later) of entries that may meet, found by sweeping
  // their boxes along x.
  void FindMeetings(std::span<const Entry> entries, float nearClip);
  // Kahn's order of edges_: false when a loop left some out.
  bool PlaceInTurn(std::span<const Entry> entries, std::vector<Placed>& order);
  // The depth tests each entry's place in `order` allows (need_).
  void FindNeeds(std::size_t count, const std::vector<Placed>& order);
  // Each placed entry's depth test, in runs of one group and one test.
  void ChooseDepthTests(std::span<const Entry> entries, std::vector<Placed>& order);
  static constexpr std::uint8_t kLess = 1, kEqual = 2;

  struct Box {
    glm::vec3 low, high;  // the bounds' axis-aligned box, grown by the entry's gap
    float gap;
  };
  std::vector<Box> boxes_;  // scratch, reused frame to frame
  std::vector<std::uint32_t> byLow_;
  std::vector<std::uint32_t> waiting_;  // edges_ into each entry from ones not yet placed
  std::vector<std::uint32_t> firstLater_, later_;  // each entry's edges_ out, gathered
  std::vector<std::pair<std::uint32_t, std::uint32_t>> meetings_;  // (earlier, later)
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges_;     // (first, then)
  std::vector<std::uint8_t> need_;    // the depth tests each entry's place allows
  std::vector<std::uint32_t> ready_;  // a heap, nearest on top
  std::vector<std::uint8_t> free_;    // entries that hold back none
  std::vector<std::uint32_t> slot_;   // each entry's place in the order
};

}  // namespace engine
