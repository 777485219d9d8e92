#include "engine/render/MeshOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Half the length of `bounds` along `axis`, and where its centre lies on it.
float Reach(const MeshOrder::Bounds& bounds, const glm::vec3& axis) {
  return std::abs(glm::dot(bounds.axis[0], axis)) + std::abs(glm::dot(bounds.axis[1], axis)) +
         std::abs(glm::dot(bounds.axis[2], axis));
}

// Whether `axis` (a cross product of u and v) keeps `a` and `b` more than
// `gap` apart. A product much shorter than its factors points nowhere in
// particular after rounding, so it separates nothing.
bool Separates(const MeshOrder::Bounds& a, const MeshOrder::Bounds& b, const glm::vec3& u, const glm::vec3& v, float gap) {
  const glm::vec3 axis = glm::cross(u, v);
  const float length2 = glm::dot(axis, axis);
  if (!(length2 > 1e-8f * glm::dot(u, u) * glm::dot(v, v))) return false;
  const float apart = std::abs(glm::dot(b.centre - a.centre, axis));
  return apart > Reach(a, axis) + Reach(b, axis) + gap * std::sqrt(length2);
}

}  // namespace

MeshOrder::Entry MeshOrder::Measure(const glm::mat4& model, const glm::vec3& half, const glm::mat4& view) {
  Entry entry;
  entry.bounds.centre = glm::vec3(model[3]);
  for (int i = 0; i < 3; ++i) entry.bounds.axis[i] = glm::vec3(model[i]) * half[i];
  // Over the box the view depth is c + a·p, so it spans c ± Σ|aᵢ|hᵢ.
  const glm::mat4 toView = view * model;
  const float centre = toView[3].z;
  const float reach = std::abs(toView[0].z) * half.x + std::abs(toView[1].z) * half.y + std::abs(toView[2].z) * half.z;
  entry.nearZ = centre + reach;
  entry.farZ = centre - reach;
  entry.centreZ = centre;
  return entry;
}

bool MeshOrder::MayMeet(const Bounds& a, const Bounds& b, float gap) {
  // The faces' normals of each (a parallelepiped's are its edges' products).
  for (const Bounds* box : {&a, &b}) {
    const glm::vec3* e = box->axis;
    if (Separates(a, b, e[1], e[2], gap) || Separates(a, b, e[2], e[0], gap) || Separates(a, b, e[0], e[1], gap)) {
      return false;
    }
  }
  for (const glm::vec3& u : a.axis) {
    for (const glm::vec3& v : b.axis) {
      if (Separates(a, b, u, v, gap)) return false;
    }
  }
  return true;
}

float MeshOrder::TieGap(float distance, float nearClip) {
  distance = std::max(distance, 0.0f);
  // Window depth runs as 1 − near/z, so one step of 2⁻²⁴ spans z²/near·2⁻²⁴
  // of view depth; 64 steps cover the rounding of both fragments' depths
  // and a ray that meets the surfaces aslant. A vertex snapped to the
  // rasterizer's grid (a fraction of a pixel) moves a surface by up to
  // 1/1000 of its distance at any usual field of view.
  constexpr float kDepthStep = 1.0f / 16777216.0f;
  return 64.0f * kDepthStep * distance * distance / std::max(nearClip, 1e-6f) + 1e-3f * distance + 1e-4f;
}

void MeshOrder::FindMeetings(std::span<const Entry> entries, float nearClip) {
  const auto count = static_cast<std::uint32_t>(entries.size());
  boxes_.resize(count);
  byLow_.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const Bounds& b = entries[i].bounds;
    const glm::vec3 reach = glm::abs(b.axis[0]) + glm::abs(b.axis[1]) + glm::abs(b.axis[2]);
    // Two entries meet nearer than the farther of the two can be seen.
    const float gap = TieGap(-entries[i].farZ, nearClip);
    boxes_[i] = {b.centre - reach - gap, b.centre + reach + gap, gap};
    // Bounds that are not numbers may meet anything.
    if (!std::isfinite(gap) || !std::isfinite(boxes_[i].low.x + boxes_[i].low.y + boxes_[i].low.z + boxes_[i].high.x +
                                               boxes_[i].high.y + boxes_[i].high.z)) {
      boxes_[i] = {glm::vec3(-std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::max()), 0.0f};
    }
    byLow_[i] = i;
  }
  std::sort(byLow_.begin(), byLow_.end(), [this](std::uint32_t a, std::uint32_t b) {
    return boxes_[a].low.x < boxes_[b].low.x || (boxes_[a].low.x == boxes_[b].low.x && a < b);
  });
  meetings_.clear();
  for (std::size_t s = 0; s < byLow_.size(); ++s) {
    const Box& a = boxes_[byLow_[s]];
    for (std::size_t t = s + 1; t < byLow_.size() && boxes_[byLow_[t]].low.x <= a.high.x; ++t) {
      const Box& b = boxes_[byLow_[t]];
      if (b.low.y > a.high.y || a.low.y > b.high.y || b.low.z > a.high.z || a.low.z > b.high.z) continue;
      const std::uint32_t i = std::min(byLow_[s], byLow_[t]), j = std::max(byLow_[s], byLow_[t]);
      const bool unknown = a.gap == 0.0f || b.gap == 0.0f;  // not numbers
      if (unknown || MayMeet(entries[i].bounds, entries[j].bounds, std::min(a.gap, b.gap))) meetings_.emplace_back(i, j);
    }
  }
}

bool MeshOrder::Shields(const Bounds& a, const Bounds& b, const glm::vec3& eye, float gap) {
  const auto shields = [&](const glm::vec3& u, const glm::vec3& v) {
    glm::vec3 axis = glm::cross(u, v);
    const float length2 = glm::dot(axis, axis);
    if (!(length2 > 1e-8f * glm::dot(u, u) * glm::dot(v, v))) return false;
    float apart = glm::dot(b.centre - a.centre, axis);
    if (apart < 0.0f) {
      axis = -axis;
      apart = -apart;
    }
    // b lies beyond a's far side along the axis (touching will do), and so
    // does the eye: no ray from the eye to b passes through a.
    const float reachA = Reach(a, axis);
    return apart + gap * std::sqrt(length2) >= reachA + Reach(b, axis) && glm::dot(eye - a.centre, axis) >= reachA;
  };
  for (const Bounds* box : {&a, &b}) {
    const glm::vec3* e = box->axis;
    if (shields(e[1], e[2]) || shields(e[2], e[0]) || shields(e[0], e[1])) return true;
  }
  for (const glm::vec3& u : a.axis) {
    for (const glm::vec3& v : b.axis) {
      if (shields(u, v)) return true;
    }
  }
  return false;
}

void MeshOrder::Order(std::span<const Entry> entries, const View& view, std::vector<Placed>& order) {
  FindMeetings(entries, view.nearClip);
  const auto count = static_cast<std::uint32_t>(entries.size());
  waiting_.assign(count, 0);
  for (const auto& [i, j] : meetings_) ++waiting_[j];
  free_.assign(count, 0);
  for (std::uint32_t i = 0; i < count; ++i) {
    free_[i] = waiting_[i] == 0 && entries[i].farZ > -view.farClip * 0.999f;
  }
  // What waits for what: the later of two that may meet for the earlier,
  // except that a free one waits for those of its group it may meet that
  // shield it (the mat on the apron), since it is drawn behind them anyway.
  edges_.clear();
  for (const auto& [i, j] : meetings_) {
    if (free_[i] && entries[i].group == entries[j].group &&
        Shields(entries[i].bounds, entries[j].bounds, view.eye, std::min(boxes_[i].gap, boxes_[j].gap))) {
      edges_.emplace_back(j, i);
    } else {
      edges_.emplace_back(i, j);
    }
  }
  // Shields round a loop (bounds that overlap in odd ways) would leave some
  // unplaced: then every pair keeps the order found, which always works.
  if (!PlaceInTurn(entries, order)) {
    edges_.assign(meetings_.begin(), meetings_.end());
    PlaceInTurn(entries, order);
  }
  ChooseDepthTests(entries, order);
}

bool MeshOrder::PlaceInTurn(std::span<const Entry> entries, std::vector<Placed>& order) {
  const auto count = static_cast<std::uint32_t>(entries.size());
  waiting_.assign(count, 0);
  firstLater_.assign(count + 1, 0);
  for (const auto& [from, to] : edges_) {
    ++firstLater_[from + 1];
    ++waiting_[to];
  }
  for (std::uint32_t i = 0; i < count; ++i) firstLater_[i + 1] += firstLater_[i];
  later_.resize(edges_.size());
  slot_.assign(firstLater_.begin(), firstLater_.end() - 1);  // each entry's fill position, for now
  for (const auto& [from, to] : edges_) later_[slot_[from]++] = to;

  // Group by group; inside one, nearest first. A depth that is not a
  // number counts as the farthest.
  const auto depth = [&entries](std::uint32_t a) {
    const float z = entries[a].centreZ;
    return std::isnan(z) ? -std::numeric_limits<float>::infinity() : z;
  };
  const auto after = [&](std::uint32_t a, std::uint32_t b) {
    if (entries[a].group != entries[b].group) return entries[a].group > entries[b].group;
    return depth(a) < depth(b) || (depth(a) == depth(b) && a > b);
  };
  ready_.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    if (waiting_[i] == 0) ready_.push_back(i);
  }
  std::make_heap(ready_.begin(), ready_.end(), after);
  order.clear();
  while (!ready_.empty()) {
    std::pop_heap(ready_.begin(), ready_.end(), after);
    const std::uint32_t next = ready_.back();
    ready_.pop_back();
    order.push_back({next, false});
    for (std::uint32_t k = firstLater_[next]; k < firstLater_[next + 1]; ++k) {
      if (--waiting_[later_[k]] == 0) {
        ready_.push_back(later_[k]);
        std::push_heap(ready_.begin(), ready_.end(), after);
      }
    }
  }
  return order.size() == count;
}

void MeshOrder::FindNeeds(std::size_t count, const std::vector<Placed>& order) {
  // Of two that may meet, the earlier must win their ties: drawn first it
  // does under GL_LESS, which the later one then needs; drawn second (a
  // free one) it needs GL_LEQUAL. Either will do for an entry that meets
  // none drawn before it.
  for (std::size_t p = 0; p < order.size(); ++p) slot_[order[p].index] = static_cast<std::uint32_t>(p);
  need_.assign(count, 0);
  for (const auto& [i, j] : meetings_) {
    if (slot_[i] < slot_[j]) {
      need_[j] |= kLess;
    } else {
      need_[i] |= kEqual;
    }
  }
}

void MeshOrder::ChooseDepthTests(std::span<const Entry> entries, std::vector<Placed>& order) {
  // Those of a group that need GL_LEQUAL (free ones, which may go anywhere)
  // join the last of them, after what lies between, so that each group is
  // three draws at most (the rest before them, they, the rest after).
  FindNeeds(entries.size(), order);
  for (std::size_t start = 0, end = 0; start < order.size(); start = end) {
    const int group = entries[order[start].index].group;
    std::size_t last = start;  // one past the last that needs GL_LEQUAL
    for (end = start; end < order.size() && entries[order[end].index].group == group; ++end) {
      if (need_[order[end].index] & kEqual) last = end + 1;
    }
    std::stable_partition(order.begin() + static_cast<std::ptrdiff_t>(start), order.begin() + static_cast<std::ptrdiff_t>(last),
                          [this](const Placed& p) { return !(need_[p.index] & kEqual); });
  }
  FindNeeds(entries.size(), order);
  // Runs of one group and one test, as few as the order allows.
  std::size_t start = 0;
  std::uint8_t test = 0;
  const auto close = [&](std::size_t end) {
    for (std::size_t p = start; p < end; ++p) order[p].evenIfEqual = test == kEqual;
    start = end;
    test = 0;
  };
  for (std::size_t p = 0; p < order.size(); ++p) {
    if (p > start && entries[order[p].index].group != entries[order[start].index].group) close(p);
    const std::uint8_t wanted = need_[order[p].index];
    if (wanted == 0 || wanted == test) continue;
    if (test != 0) close(p);
    test = wanted;
  }
  close(order.size());
}

}  // namespace engine
