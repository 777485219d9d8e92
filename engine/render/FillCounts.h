#pragma once

#include <string>

#include "engine/render/Renderer.h"

namespace engine {

// What a run's frames drew, summed frame by frame: GL draw calls and the
// overdraw (pixels shaded per pixel on screen), their mean and the frame
// with the most. Frames whose pixels were not counted add their draw calls
// only.
class FillCounts {
 public:
  void Add(const FrameStats& frame);
  int frames() const { return frames_; }
  double meanDrawCalls() const { return frames_ ? static_cast<double>(drawCalls_) / frames_ : 0.0; }
  int mostDrawCalls() const { return mostDrawCalls_; }
  double meanOverdraw() const { return counted_ ? overdraw_ / counted_ : 0.0; }
  double mostOverdraw() const { return mostOverdraw_; }
  // "draw calls a frame: mean X, most Y; overdraw: mean A, most B", the
  // overdraw "not counted" when no frame counted its pixels.
  std::string Summary() const;

 private:
  int frames_ = 0;
  long long drawCalls_ = 0;
  int mostDrawCalls_ = 0;
  int counted_ = 0;
  double overdraw_ = 0.0;
  double mostOverdraw_ = 0.0;
};

}  // namespace engine
