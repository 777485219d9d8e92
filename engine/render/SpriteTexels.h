#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/InkCells.h"
#include "engine/render/MipChain.h"

namespace engine {

class Sprite;
class UiDrawList;

// A sprite's texels as its texture is made of them, and what the UI pass
// measures of them, all of it work for the CPU alone: colours premultiplied
// (so filtering never bleeds dark fringes), every mip level (MipChain), the
// largest rectangle of fully opaque texels and where the ink is (InkCells).
// A window run makes those of its first frame's pictures on the booting
// thread while the window opens (PrepareAhead), so that the first frame
// only hands them to GL.
class SpriteTexels {
 public:
  // Texels of a sprite, columns [x0, x1) and rows [y0, y1) from the top.
  struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };

  // From `width` × `height` straight-alpha RGBA texels, rows top to bottom.
  // Texels missing from a short `rgba` count as clear.
  SpriteTexels(std::vector<std::uint8_t> rgba, int width, int height);

  // The sprite's texels: those PrepareAhead made, taken (a second call makes
  // them again), or made now from its decoded pixels.
  static SpriteTexels Of(const Sprite& sprite);
  // Makes the sprite's texels now, on the calling thread, for Of to take; a
  // sprite already prepared is left as it is.
  static void PrepareAhead(const std::shared_ptr<const Sprite>& sprite);
  // PrepareAhead for the sprite of every image in the list.
  static void PrepareAhead(const UiDrawList& list);
  // Lets go of what PrepareAhead made and no Of took.
  static void ForgetPreparedAhead();
  // Sprites whose texels have been made so far (tests count work with it).
  static int MadeCount();

  // Level 0 is the sprite's size, each next one half the one before, down
  // to 1 × 1; premultiplied RGBA.
  const std::vector<MipChain::Level>& levels() const { return levels_; }
  // The largest rectangle of texels of alpha 255 (the first found of equal
  // area); empty when there is none.
  const Rect& opaque() const { return opaque_; }
  const InkCells& ink() const { return ink_; }
  InkCells TakeInk() { return std::move(ink_); }

 private:
  // Premultiplies level 0 in place, measuring its alpha on the way.
  void MeasureAndPremultiply(int width, int height);

  std::vector<MipChain::Level> levels_;
  Rect opaque_;
  InkCells ink_;
};

}  // namespace engine
