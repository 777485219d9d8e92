/*
 * Boils a sprite's alpha down to one flag per cell of 4 × 4 texels, then answers in constant time
 * whether a texel rectangle may hold ink. Texels and ready-made flags both end in Measure, which
 * builds a summed-area table and queries it through AnyInk for a clear square. Input of an
 * unusable size leaves the object unmeasured, and AnyInk then reports ink for every range.
 */
#include "engine/render/InkCells.h"

#include <algorithm>

namespace engine {

InkCells::InkCells(const std::vector<std::uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return;
  }
  const auto columns = static_cast<std::size_t>(CellsAcross(width));
  std::vector<std::uint8_t> inked(columns * static_cast<std::size_t>(CellsDown(height)), 0);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y / kCell) * columns;
    for (int x = 0; x < width; ++x) {
      if (rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + 3]) {
        inked[row + static_cast<std::size_t>(x / kCell)] = 1;
      }
    }
  }
  Measure(inked, width, height);
}

InkCells InkCells::FromCells(const std::vector<std::uint8_t>& inked, int width, int height) {
  InkCells cells;
  if (width > 0 && height > 0 &&
      inked.size() == static_cast<std::size_t>(CellsAcross(width)) * static_cast<std::size_t>(CellsDown(height))) {
    cells.Measure(inked, width, height);
  }
  return cells;
}

void InkCells::Measure(const std::vector<std::uint8_t>& inked, int width, int height) {
  columns_ = CellsAcross(width);
  rows_ = CellsDown(height);
  const auto stride = static_cast<std::size_t>(columns_) + 1;
  sums_.assign(stride * (static_cast<std::size_t>(rows_) + 1), 0);
  for (int y = 0; y < rows_; ++y) {
    for (int x = 0; x < columns_; ++x) {
      const int ink = inked[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x)] ? 1 : 0;
      const std::size_t at = (static_cast<std::size_t>(y) + 1) * stride + static_cast<std::size_t>(x) + 1;
      // The cells above and to the left overlap in the diagonal sum, so that is taken off once.
      // Row 0 and column 0 stay zero, which spares the first cells a bounds check.
      sums_[at] = ink + sums_[at - 1] + sums_[at - stride] - sums_[at - stride - 1];
    }
  }
  // Needs the finished sums, as AnyInk reads them. Squares past the edge are clamped: at width 20
  // the second one covers only cell column 4, and may still count as clear.
  for (int y = 0; y < height && !clearSquares_; y += kSquare) {
    for (int x = 0; x < width && !clearSquares_; x += kSquare) clearSquares_ = !AnyInk(x, y, x + kSquare, y + kSquare);
  }
}

bool InkCells::AnyInk(int x0, int y0, int x1, int y1) const {
  if (sums_.empty()) return true;
  if (x1 <= x0 || y1 <= y0) return false;
  // The squares the range touches, clamped to the sprite.
  const int cx0 = std::clamp(x0 < 0 ? 0 : x0 / kCell, 0, columns_);
  const int cy0 = std::clamp(y0 < 0 ? 0 : y0 / kCell, 0, rows_);
  // Ends round up where starts round down, so partly touched cells count: texels [5, 9) give cells
  // [1, 3).
  const int cx1 = std::clamp(x1 <= 0 ? 0 : (x1 + kCell - 1) / kCell, 0, columns_);
  const int cy1 = std::clamp(y1 <= 0 ? 0 : (y1 + kCell - 1) / kCell, 0, rows_);
  if (cx1 <= cx0 || cy1 <= cy0) return false;
  const auto stride = static_cast<std::size_t>(columns_) + 1;
  const auto at = [&](int x, int y) { return sums_[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)]; };
  return at(cx1, cy1) - at(cx0, cy1) - at(cx1, cy0) + at(cx0, cy0) > 0;
}

}  // namespace engine
