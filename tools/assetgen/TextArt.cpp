/*
 * Draws a block of text as large as a box allows, stepping the font size down until the block
 * fits. The text is cut into lines, each rendered as a plain and an outlined mask, and the masks
 * that passed the fit test are the ones painted, so measuring and drawing agree.
 */
#include "TextArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace assetgen {
namespace {

struct Line {
  AlphaMask fill, outline;
};

// Empty text yields one empty line and a trailing '\n' adds another, so the result is never empty
// and the gap count below cannot underflow.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

// A positive ratio gives at least one pixel, so small text keeps its outline: 40 at 0.08 gives 3,
// while 8 at 0.05 rounds to 0 and becomes 1.
int OutlinePx(const TextStyle& style, int size) {
  return style.outlineRatio > 0 ? std::max(1, static_cast<int>(std::lround(size * style.outlineRatio))) : 0;
}

}  // namespace

int DrawTextFitted(Canvas& canvas, TextRenderer& text, std::string_view utf8, Rect box, const TextStyle& style,
                   int maxPixelSize) {
  const std::vector<std::string> lines = SplitLines(utf8);
  const float boxW = box.x1 - box.x0, boxH = box.y1 - box.y0;

  // Shrink until every line fits across and the stack fits down; sizes are measured on the
  // outlined ink, which is what the eye sees as the word's extent.
  int size = maxPixelSize;
  std::vector<Line> rendered;
  int gap = 0, totalH = 0;
  for (; size >= 8; size -= 2) {
    rendered.clear();
    const int outline = OutlinePx(style, size);
    gap = static_cast<int>(size * 0.18f);
    totalH = 0;
    int widest = 0;
    for (const std::string& line : lines) {
      Line l{text.Render(line, size, 0), text.Render(line, size, outline)};
      // Measuring, placement and shadow all read the outline mask, so it must be valid even
      // without an outline.
      if (outline == 0) l.outline = l.fill;
      widest = std::max(widest, l.outline.width);
      totalH += l.outline.height;
      rendered.push_back(std::move(l));
    }
    totalH += gap * static_cast<int>(lines.size() - 1);
    if (widest <= boxW && totalH <= boxH) break;
  }

  const int shadowDy = static_cast<int>(std::lround(size * style.shadowRatio));
  float y = box.y0 + (boxH - totalH) / 2.0f;
  for (const Line& line : rendered) {
    // Place the line so its outlined ink is centred; the fill shares the same origin.
    const int originX = static_cast<int>(std::lround(box.x0 + (boxW - line.outline.width) / 2.0f)) - line.outline.ox;
    const int originY = static_cast<int>(std::lround(y)) - line.outline.oy;
    const float inkTop = y, inkBottom = y + line.outline.height;
    // Painting runs back to front: shadow, outline, then fill.
    if (style.shadow.a > 0 && shadowDy > 0)
      canvas.FillMask(line.outline, originX, originY + shadowDy, Solid(style.shadow));
    if (style.outlineRatio > 0) canvas.FillMask(line.outline, originX, originY, Solid(style.outline));
    canvas.FillMask(line.fill, originX, originY, VerticalGradient(inkTop, style.top, inkBottom, style.bottom));
    y += line.outline.height + gap;
  }
  return size;
}

}  // namespace assetgen
