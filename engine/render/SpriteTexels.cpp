#include "engine/render/SpriteTexels.h"

#include <algorithm>
#include <utility>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTypes.h"

namespace engine {
namespace {

int made = 0;

struct Prepared {
  std::weak_ptr<const Sprite> sprite;
  SpriteTexels texels;
};

// Texels made by PrepareAhead and not taken yet.
std::vector<Prepared>& PreparedAhead() {
  static std::vector<Prepared> prepared;
  return prepared;
}

// Where the list holds the sprite, or its end.
std::vector<Prepared>::iterator FindPrepared(const Sprite& sprite) {
  std::vector<Prepared>& prepared = PreparedAhead();
  auto found = prepared.begin();
  while (found != prepared.end() && found->sprite.lock().get() != &sprite) ++found;
  return found;
}

// The largest rectangle under a histogram of column heights whose bottom
// edge is row `y` (stack: scratch); replaces `best` when larger than it.
void LargestUnder(const std::vector<int>& run, int width, int y, std::vector<int>& stack, SpriteTexels::Rect& best,
                  long long& bestArea) {
  stack.clear();
  for (int x = 0; x <= width; ++x) {  // run[width] stays 0 and empties the stack
    while (!stack.empty() && run[static_cast<std::size_t>(stack.back())] >= run[static_cast<std::size_t>(x)]) {
      const int tall = run[static_cast<std::size_t>(stack.back())];
      stack.pop_back();
      const int left = stack.empty() ? 0 : stack.back() + 1;
      const long long area = static_cast<long long>(tall) * (x - left);
      if (area > bestArea) {
        bestArea = area;
        best = {left, y + 1 - tall, x, y + 1};
      }
    }
    stack.push_back(x);
  }
}

}  // namespace

SpriteTexels::SpriteTexels(std::vector<std::uint8_t> rgba, int width, int height) {
  ++made;
  if (width <= 0 || height <= 0) return;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  int levels = 1;
  for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
  levels_.reserve(static_cast<std::size_t>(levels));
  levels_.push_back({width, height, std::move(rgba)});
  MeasureAndPremultiply(width, height);
  while (levels_.back().width > 1 || levels_.back().height > 1) {
    const MipChain::Level& above = levels_.back();
    MipChain::Level below = MipChain::Halve(above.rgba.data(), above.width, above.height);
    levels_.push_back(std::move(below));
  }
}

void SpriteTexels::MeasureAndPremultiply(int width, int height) {
  // One pass over the texels: the run of opaque texels above each column
  // makes a histogram row by row, whose largest rectangle over all rows is
  // the opaque one; any alpha marks its cell inked; and the colour is
  // premultiplied, which alpha 255 leaves as it is and alpha 0 makes black.
  std::uint8_t* texel = levels_.front().rgba.data();
  const auto columns = static_cast<std::size_t>(InkCells::CellsAcross(width));
  std::vector<std::uint8_t> inked(columns * static_cast<std::size_t>(InkCells::CellsDown(height)), 0);
  std::vector<int> run(static_cast<std::size_t>(width) + 1, 0);
  std::vector<int> stack;
  long long bestArea = 0;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* cells = inked.data() + static_cast<std::size_t>(y / InkCells::kCell) * columns;
    for (int x = 0; x < width; ++x, texel += 4) {
      const unsigned alpha = texel[3];
      int& tall = run[static_cast<std::size_t>(x)];
      tall = alpha == 255 ? tall + 1 : 0;
      if (alpha == 0) {
        texel[0] = texel[1] = texel[2] = 0;
        continue;
      }
      cells[x / InkCells::kCell] = 1;
      if (alpha == 255) continue;
      for (int c = 0; c < 3; ++c) texel[c] = static_cast<std::uint8_t>((texel[c] * alpha + 127) / 255);
    }
    LargestUnder(run, width, y, stack, opaque_, bestArea);
  }
  ink_ = InkCells::FromCells(inked, width, height);
}

SpriteTexels SpriteTexels::Of(const Sprite& sprite) {
  const auto found = FindPrepared(sprite);
  if (found == PreparedAhead().end()) return SpriteTexels(sprite.DecodePixels(), sprite.width(), sprite.height());
  SpriteTexels texels = std::move(found->texels);
  PreparedAhead().erase(found);
  return texels;
}

void SpriteTexels::PrepareAhead(const std::shared_ptr<const Sprite>& sprite) {
  if (!sprite || FindPrepared(*sprite) != PreparedAhead().end()) return;
  PreparedAhead().push_back({sprite, SpriteTexels(sprite->DecodePixels(), sprite->width(), sprite->height())});
}

void SpriteTexels::PrepareAhead(const UiDrawList& list) {
  for (const UiDrawList::Item& item : list.items()) {
    if (UiTypes::Of(*item.graphic) & UiTypes::kImage) PrepareAhead(static_cast<const Image&>(*item.graphic).sprite());
  }
}

void SpriteTexels::ForgetPreparedAhead() { std::vector<Prepared>().swap(PreparedAhead()); }

int SpriteTexels::MadeCount() { return made; }

}  // namespace engine
