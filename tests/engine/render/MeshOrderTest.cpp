#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshOrder.h"

namespace engine {
namespace {

// An upright box of half extents `half` at `centre`, turned `degrees` about y.
MeshOrder::Bounds Box(glm::vec3 centre, glm::vec3 half, float degrees = 0.0f) {
  const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
  MeshOrder::Bounds bounds;
  bounds.centre = centre;
  for (int i = 0; i < 3; ++i) bounds.axis[i] = glm::vec3(turn[i]) * half[i];
  return bounds;
}

TEST(MeshOrder, TellsWhetherTwoMeshesComeWithinAGapOfEachOther) {
  const MeshOrder::Bounds cube = Box({0, 0, 0}, {1, 1, 1});
  const struct {
    const char* name;
    MeshOrder::Bounds other;
    bool meet;
  } cases[] = {
      {"overlapping", Box({1.5f, 0, 0}, {1, 1, 1}), true},
      {"face to face", Box({2, 0, 0}, {1, 1, 1}), true},
      {"apart by less than the gap", Box({2.005f, 0, 0}, {1, 1, 1}), true},
      {"apart by more than the gap", Box({2.02f, 0, 0}, {1, 1, 1}), false},
      {"a flat mat lying on top", Box({0, 1.02f, 0}, {0.9f, 0.02f, 0.9f}), true},
      {"inside", Box({0, 0, 0}, {0.2f, 0.2f, 0.2f}), true},
      // Their axis-aligned boxes overlap; only a face of the turned one parts them.
      {"turned, off the corner", Box({2.3f, 0, 2.3f}, {1, 1, 1}, 45.0f), false},
      {"turned, into the corner", Box({1.6f, 0, 1.6f}, {1, 1, 1}, 45.0f), true},
      {"a floor (one axis zero) under it", Box({0, -1, 0}, {5, 0, 5}), true},
      {"a floor well below", Box({0, -1.5f, 0}, {5, 0, 5}), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MeshOrder::MayMeet(cube, c.other, 0.01f), c.meet) << c.name;
    EXPECT_EQ(MeshOrder::MayMeet(c.other, cube, 0.01f), c.meet) << c.name << ", the other way round";
  }
}

TEST(MeshOrder, ATieGapSpansManyStepsOfTheDepthBuffer) {
  for (const float nearClip : {0.01f, 0.1f, 1.0f}) {
    for (const float distance : {0.5f, 5.0f, 50.0f, 200.0f}) {
      // One step of a 24-bit depth buffer, in view depth, at that distance.
      const float step = distance * distance / nearClip / 16777216.0f;
      EXPECT_GT(MeshOrder::TieGap(distance, nearClip), 16.0f * step) << distance << " at near " << nearClip;
    }
  }
}

struct Mesh {
  MeshOrder::Bounds bounds;
  int group = 0;
};

struct Placement {
  std::vector<std::uint32_t> indices;
  std::vector<bool> evenIfEqual;  // by mesh
};

// The order of `meshes` seen from `eye`, looking at `target`.
Placement Place(const std::vector<Mesh>& meshes, glm::vec3 eye, glm::vec3 target, float farClip = 200.0f) {
  const glm::mat4 view = glm::lookAt(eye, target, glm::vec3(0.0f, 1.0f, 0.0f));
  std::vector<MeshOrder::Entry> entries;
  for (const Mesh& mesh : meshes) {
    glm::mat4 model(1.0f);
    for (int i = 0; i < 3; ++i) model[i] = glm::vec4(mesh.bounds.axis[i], 0.0f);
    model[3] = glm::vec4(mesh.bounds.centre, 1.0f);
    entries.push_back(MeshOrder::Measure(model, glm::vec3(1.0f), view));
    entries.back().group = mesh.group;
  }
  MeshOrder order;
  std::vector<MeshOrder::Placed> placed;
  order.Order(entries, {eye, 0.1f, farClip}, placed);
  Placement result;
  result.evenIfEqual.assign(meshes.size(), false);
  for (const MeshOrder::Placed& p : placed) {
    result.indices.push_back(p.index);
    result.evenIfEqual[p.index] = p.evenIfEqual;
  }
  return result;
}

using Indices = std::vector<std::uint32_t>;
const glm::vec3 kOrigin(0.0f);
const glm::vec3 kAhead(0.0f, 0.0f, -1.0f);

TEST(MeshOrder, PutsTheNearestFirstUnlessTheyMayBeEquallyDeep) {
  // Three cubes down the view, found farthest first.
  EXPECT_EQ(Place({{Box({0, 0, -30}, {1, 1, 1})}, {Box({0, 0, -20}, {1, 1, 1})}, {Box({0, 0, -10}, {1, 1, 1})}},
                  kOrigin, kAhead)
                .indices,
            (Indices{2, 1, 0}));
  // A block, a wall against its front, a box against the wall's front and
  // one in front of all. The box must follow the wall (where their faces
  // are equally deep the wall shows) and keep GL_LESS; the block met nothing
  // found before it, so it may follow the wall that shields it.
  const Placement against = Place({{Box({0, 0, -22}, {1, 1, 1})}, {Box({0, 0, -20}, {10, 10, 1})},
                                   {Box({0, 0, -18}, {1, 1, 1})}, {Box({0, 0, -5}, {1, 1, 1})}},
                                  kOrigin, kAhead);
  EXPECT_EQ(against.indices, (Indices{3, 1, 2, 0}));
  EXPECT_FALSE(against.evenIfEqual[2]) << "drawn after the wall, it must lose their ties";
  EXPECT_TRUE(against.evenIfEqual[0]) << "drawn after the wall, it must win their ties";
}

TEST(MeshOrder, AnUnheldMeshFollowsWhatLiesOnItAndStillWinsTheirTies) {
  // An apron, a mat lying on it, and a post standing on the mat. The apron
  // meets nothing found before it, so seen from above it may wait for the
  // mat, which shields it, and is then drawn with GL_LEQUAL; the post must
  // follow the mat, which was found first.
  const std::vector<Mesh> ring = {{Box({0, 0.3f, 0}, {3.3f, 0.3f, 3.3f})},
                                  {Box({0, 0.7f, 0}, {3.1f, 0.1f, 3.1f})},
                                  {Box({0, 1.3f, 0}, {0.1f, 0.5f, 0.1f})}};
  const Placement above = Place(ring, {0, 10, 5}, kOrigin);
  EXPECT_EQ(above.indices, (Indices{1, 2, 0}));
  EXPECT_EQ(above.evenIfEqual, (std::vector<bool>{true, false, false}));
  // From below the apron hides the mat: nearest first, GL_LESS for all.
  const Placement below = Place(ring, {0, -10, 5}, kOrigin);
  EXPECT_EQ(below.indices, (Indices{0, 1, 2}));
  EXPECT_EQ(below.evenIfEqual, (std::vector<bool>{false, false, false}));
  // Reaching past the far plane it would be drawn over the clear there
  // under GL_LEQUAL, so it keeps its place.
  EXPECT_EQ(Place(ring, {0, 10, 5}, kOrigin, 12.0f).indices, (Indices{0, 1, 2}));
}

TEST(MeshOrder, KeepsTheGroupsInTurn) {
  // The second group's mesh is the nearest, yet goes after the first group.
  const Placement placed = Place({{Box({0, 0, -30}, {1, 1, 1}), 0}, {Box({0, 0, -20}, {1, 1, 1}), 0},
                                  {Box({0, 0, -5}, {1, 1, 1}), 1}},
                                 kOrigin, kAhead);
  EXPECT_EQ(placed.indices, (Indices{1, 0, 2}));
}

TEST(MeshOrder, BoundsThatAreNotNumbersKeepTheirPlace) {
  MeshOrder::Bounds broken = Box({0, 0, -10}, {1, 1, 1});
  broken.centre.x = std::numeric_limits<float>::quiet_NaN();
  const Placement placed =
      Place({{Box({0, 0, -30}, {1, 1, 1})}, {broken}, {Box({40, 0, -5}, {1, 1, 1})}}, kOrigin, kAhead);
  EXPECT_EQ(placed.indices, (Indices{0, 1, 2})) << "it may meet anything, so nothing passes it";
}

// Whatever the order, of two entries that may meet the earlier one must win
// their ties: drawn first, the later one uses GL_LESS; drawn second, the
// earlier one uses GL_LEQUAL. Checked over crowds of random boxes, many of
// them touching, in four groups, from cameras all round.
TEST(MeshOrder, EveryOrderKeepsTheWinnerOfEveryTie) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-4.0f, 4.0f), size(0.2f, 2.0f), turn(0.0f, 90.0f);
  for (int scene = 0; scene < 40; ++scene) {
    SCOPED_TRACE(scene);
    std::vector<MeshOrder::Entry> entries;
    const glm::vec3 eye(place(random) * 5.0f, place(random) * 5.0f, 30.0f);
    const glm::mat4 view = glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    for (int group = 0; group < 4; ++group) {
      for (int n = 0; n < 12; ++n) {
        glm::mat4 model = glm::translate(glm::mat4(1.0f), {place(random), place(random), place(random)});
        model = glm::rotate(model, glm::radians(turn(random)), glm::vec3(0.3f, 1.0f, 0.1f));
        model = glm::scale(model, {size(random), size(random), size(random)});
        entries.push_back(MeshOrder::Measure(model, glm::vec3(0.5f), view));
        entries.back().group = group;
      }
    }
    MeshOrder order;
    std::vector<MeshOrder::Placed> placed;
    order.Order(entries, {eye, 0.1f, 200.0f}, placed);
    ASSERT_EQ(placed.size(), entries.size());
    std::vector<std::size_t> slot(entries.size(), entries.size());
    for (std::size_t p = 0; p < placed.size(); ++p) slot[placed[p].index] = p;
    for (std::size_t p = 1; p < placed.size(); ++p) {
      EXPECT_LE(entries[placed[p - 1].index].group, entries[placed[p].index].group);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      ASSERT_LT(slot[i], entries.size()) << "every entry placed once";
      for (std::size_t j = i + 1; j < entries.size(); ++j) {
        const float gap = MeshOrder::TieGap(std::min(-entries[i].farZ, -entries[j].farZ), 0.1f);
        if (!MeshOrder::MayMeet(entries[i].bounds, entries[j].bounds, gap)) continue;
        if (slot[i] < slot[j]) {
          EXPECT_FALSE(placed[slot[j]].evenIfEqual) << j << " after " << i;
        } else {
          EXPECT_TRUE(placed[slot[i]].evenIfEqual) << i << " after " << j;
        }
      }
    }
  }
}

}  // namespace
}  // namespace engine
