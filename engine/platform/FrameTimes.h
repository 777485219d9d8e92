#pragma once

#include <array>
#include <string>

namespace engine {

// A histogram of frame times in 0.1 ms steps up to 100 ms (longer frames
// count in the last step), so a whole session's median and 99th percentile
// cost no allocation per frame.
class FrameTimes {
 public:
  // Counts one frame that took `seconds`.
  void Add(double seconds);
  int count() const { return count_; }
  // The time under which `fraction` (0 to 1) of the frames took, in ms, to
  // the step above and at most the longest frame (which frames past 100 ms
  // read as); 0 with no frames.
  double PercentileMs(double fraction) const;
  // "N frames, p50 X ms, p99 Y ms, longest Z ms".
  std::string Summary() const;

 private:
  static constexpr double kStepMs = 0.1;
  std::array<int, 1000> buckets_{};
  int count_ = 0;
  double longestMs_ = 0.0;
};

}  // namespace engine
