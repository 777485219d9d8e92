/*
 * Gathers per-frame draw statistics into running sums and maxima, and words them as one line.
 */
#include "engine/render/FillCounts.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {

void FillCounts::Add(const FrameStats& frame) {
  ++frames_;
  drawCalls_ += frame.drawCalls();
  mostDrawCalls_ = std::max(mostDrawCalls_, frame.drawCalls());
  // Leaving before counted_ goes up keeps uncounted frames from pulling the overdraw mean towards
  // zero.
  if (frame.pixelsOnScreen == 0) return;
  ++counted_;
  overdraw_ += frame.overdraw();
  mostOverdraw_ = std::max(mostOverdraw_, frame.overdraw());
}

std::string FillCounts::Summary() const {
  std::string text = fmt::format("draw calls a frame: mean {:.1f}, most {}; overdraw: ", meanDrawCalls(), mostDrawCalls_);
  if (counted_ == 0) return text + "not counted";
  return text + fmt::format("mean {:.2f}, most {:.2f}", meanOverdraw(), mostOverdraw_);
}

}  // namespace engine
