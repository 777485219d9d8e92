#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Where a sprite has ink (texels of alpha above zero), by cells of kCell
// texels: found when the sprite is uploaded, so that a large sprite can be
// drawn as the squares of kSquare texels its filter may read ink in, and
// the clear rest of its quad, which would blend nothing, is never shaded.
class InkCells {
 public:
  static constexpr int kCell = 4;
  static constexpr int kSquare = 16;

  InkCells() = default;
  // From `width` × `height` RGBA texels, rows top to bottom.
  InkCells(const std::vector<std::uint8_t>& rgba, int width, int height);
  // Of a `width` × `height` sprite whose cells (CellsAcross × CellsDown of
  // them, row by row) are nonzero where some texel has ink: for a caller
  // that reads the texels' alpha for other reasons in the same pass.
  static InkCells FromCells(const std::vector<std::uint8_t>& inked, int width, int height);
  static int CellsAcross(int width) { return (width + kCell - 1) / kCell; }
  static int CellsDown(int height) { return (height + kCell - 1) / kCell; }

  // Whether any texel of columns [x0, x1) and rows [y0, y1) may hold ink
  // (the cells they touch do); the range is clamped to the sprite. True
  // for a sprite never measured.
  bool AnyInk(int x0, int y0, int x1, int y1) const;
  // Whether some square of kSquare texels (from the top left) holds no ink.
  bool hasClearSquares() const { return clearSquares_; }

 private:
  // Sums the inked cells and looks for a clear square.
  void Measure(const std::vector<std::uint8_t>& inked, int width, int height);

  int columns_ = 0;
  int rows_ = 0;
  bool clearSquares_ = false;
  std::vector<int> sums_;  // inked cells above and left of each corner, (columns + 1) × (rows + 1)
};

}  // namespace engine
