#include "engine/platform/FrameTimes.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace engine {

void FrameTimes::Add(double seconds) {
  const double ms = std::max(0.0, seconds * 1000.0);
  const auto last = static_cast<double>(buckets_.size() - 1);
  ++buckets_[static_cast<std::size_t>(std::min(last, std::floor(ms / kStepMs)))];
  ++count_;
  longestMs_ = std::max(longestMs_, ms);
}

double FrameTimes::PercentileMs(double fraction) const {
  if (count_ == 0) return 0.0;
  // The frame at that rank, reported as the upper edge of its step.
  const int rank = std::clamp(static_cast<int>(std::ceil(fraction * count_)), 1, count_);
  int seen = 0;
  for (std::size_t i = 0; i < buckets_.size(); ++i) {
    seen += buckets_[i];
    if (seen < rank) continue;
    if (i + 1 == buckets_.size()) return longestMs_;  // the last step has no upper edge
    return std::min(longestMs_, static_cast<double>(i + 1) * kStepMs);
  }
  return longestMs_;
}

std::string FrameTimes::Summary() const {
  return fmt::format("{} frames, p50 {:.1f} ms, p99 {:.1f} ms, longest {:.1f} ms", count_, PercentileMs(0.5),
                     PercentileMs(0.99), longestMs_);
}

}  // namespace engine
