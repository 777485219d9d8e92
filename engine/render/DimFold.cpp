#include "engine/render/DimFold.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/UiGeometry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"

namespace engine {
namespace {

// One plain translucent rectangle on the canvas, in the colour its vertices get.
struct Piece {
  glm::vec2 low;
  glm::vec2 high;
  glm::u8vec4 color;
};

bool PlainPiece(const UiDrawList::Item& item, Piece& piece) {
  if (!(UiTypes::Of(*item.graphic) & UiTypes::kImage)) return false;
  const auto& image = static_cast<const Image&>(*item.graphic);
  if (image.sprite() || image.fillAmount() < 1.0f || !AxisAligned(item.toCanvas)) return false;
  const glm::vec4 color = image.color();
  piece.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  if (color.a <= 0.0f || piece.color.a == 0 || piece.color.a == 255) return false;
  piece.low = Apply(item.toCanvas, glm::vec2(0.0f));
  piece.high = Apply(item.toCanvas, item.size);
  return true;
}

using Pieces = std::array<Piece, DimFold::kMostPieces>;
constexpr std::size_t kMostLines = 2 * DimFold::kMostPieces + 2;
using Lines = std::array<float, kMostLines>;

// The distinct edges along one axis, the canvas's own among them; the count.
std::size_t Edges(const Pieces& pieces, std::size_t count, int axis, float size, Lines& lines) {
  std::size_t n = 0;
  lines[n++] = 0.0f;
  lines[n++] = size;
  for (std::size_t i = 0; i < count; ++i) {
    lines[n++] = pieces[i].low[axis];
    lines[n++] = pieces[i].high[axis];
  }
  std::sort(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(n));
  return static_cast<std::size_t>(std::unique(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(n)) -
                                  lines.begin());
}

// Whether the pieces, clipped to the canvas, cover it once over everywhere
// but in one rectangle, which goes to [low, high] (empty when they cover it
// all). Their edges cut the canvas into cells; each cell is covered by one
// piece or lies in the rectangle.
bool TileTheCanvas(Pieces& pieces, std::size_t count, glm::vec2 canvas, glm::vec2& low, glm::vec2& high) {
  for (std::size_t i = 0; i < count; ++i) {
    pieces[i].low = glm::clamp(pieces[i].low, glm::vec2(0.0f), canvas);
    pieces[i].high = glm::clamp(pieces[i].high, glm::vec2(0.0f), canvas);
  }
  Lines xs, ys;
  const std::size_t columns = Edges(pieces, count, 0, canvas.x, xs) - 1;
  const std::size_t rows = Edges(pieces, count, 1, canvas.y, ys) - 1;
  std::array<std::array<bool, kMostLines>, kMostLines> open{};
  low = glm::vec2(canvas);
  high = glm::vec2(0.0f);
  std::size_t openCells = 0;
  for (std::size_t x = 0; x < columns; ++x) {
    for (std::size_t y = 0; y < rows; ++y) {
      const glm::vec2 centre((xs[x] + xs[x + 1]) * 0.5f, (ys[y] + ys[y + 1]) * 0.5f);
      int covering = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const Piece& p = pieces[i];
        if (p.low.x < centre.x && centre.x < p.high.x && p.low.y < centre.y && centre.y < p.high.y) ++covering;
      }
      if (covering > 1) return false;  // dimmed twice there
      open[x][y] = covering == 0;
      if (!open[x][y]) continue;
      ++openCells;
      low = glm::min(low, glm::vec2(xs[x], ys[y]));
      high = glm::max(high, glm::vec2(xs[x + 1], ys[y + 1]));
    }
  }
  if (openCells == columns * rows) return false;  // nothing is dimmed
  if (openCells == 0) {
    low = high = glm::vec2(0.0f);
    return true;
  }
  for (std::size_t x = 0; x < columns; ++x) {
    for (std::size_t y = 0; y < rows; ++y) {
      const bool inside = low.x <= xs[x] && xs[x + 1] <= high.x && low.y <= ys[y] && ys[y + 1] <= high.y;
      if (inside && !open[x][y]) return false;  // the uncovered part is no rectangle
    }
  }
  return true;
}

// Whether an edge at canvas coordinate `edge` passes so near pixel centres,
// yet not through them, that the rasterizer's snapping of vertices to its
// sub-pixel grid may put it on either side. An edge right through them is
// fine: a pixel whose centre lies on a rectangle's left or lower edge is
// the rectangle's, on its right or upper edge not, and the shaders' window
// test follows the same rule.
bool NearCentres(float edge, float pixelsPerUnit) {
  const double offset = static_cast<double>(edge) * static_cast<double>(pixelsPerUnit) - 0.5;
  const double off = std::abs(offset - std::round(offset));
  return off > 1e-4 && off < 1.0 / 64.0;
}

}  // namespace

const char* const DimFold::kShaderCode = R"(
uniform vec4 u_fold;
uniform highp vec4 u_foldWindow;
vec4 Fold(vec4 c) {
  highp vec2 p = gl_FragCoord.xy;
  if (p.x >= u_foldWindow.x && p.x < u_foldWindow.y && p.y >= u_foldWindow.z && p.y < u_foldWindow.w) return c;
  return vec4(c.rgb * u_fold.a + u_fold.rgb * c.a, c.a);
}
)";

std::optional<DimFold> DimFold::Find(const UiDrawList& list, glm::vec2 canvas, glm::vec2 pixelsPerUnit) {
  const std::vector<UiDrawList::Item>& items = list.items();
  // Runs of plain rectangles of one colour, from the last one back.
  std::size_t end = items.size();
  while (end > 0) {
    Piece last;
    if (!PlainPiece(items[end - 1], last)) {
      --end;
      continue;
    }
    Pieces pieces;
    std::size_t count = 0;
    std::size_t first = end;
    Piece piece;
    while (first > 0 && PlainPiece(items[first - 1], piece) && piece.color == last.color) {
      if (count < kMostPieces) pieces[count] = piece;
      ++count;
      --first;
    }
    glm::vec2 low, high;
    if (count <= kMostPieces && TileTheCanvas(pieces, count, canvas, low, high) &&
        !(high.x > low.x && (NearCentres(low.x, pixelsPerUnit.x) || NearCentres(high.x, pixelsPerUnit.x) ||
                             NearCentres(low.y, pixelsPerUnit.y) || NearCentres(high.y, pixelsPerUnit.y)))) {
      DimFold fold;
      fold.first_ = first;
      fold.pieces_ = count;
      const glm::vec4 color = glm::vec4(last.color) / 255.0f;
      fold.add_ = glm::vec3(color) * color.a;
      fold.keep_ = 1.0f - color.a;
      fold.windowLow_ = low;
      fold.windowHigh_ = high;
      return fold;
    }
    end = first;
  }
  return std::nullopt;
}

glm::vec4 DimFold::Apply(const glm::vec4& premultiplied) const {
  return {glm::vec3(premultiplied) * keep_ + add_ * premultiplied.a, premultiplied.a};
}

DimFold::Uniforms DimFold::ShaderValues(glm::vec2 origin, glm::vec2 pixelsPerUnit, EdgeRule rule) const {
  Uniforms values;
  values.fold = glm::vec4(add_, keep_);
  if (!hasWindow()) return values;
  // Pixel i's centre is i + ½: it lies past an edge at e from i = ceil(e − ½)
  // on, or from floor(e − ½) + 1 on when a centre right on it is not taken;
  // the two differ only there. The window's left edge is the right edge of
  // the piece beside it, and so on.
  const auto first = [](float edge, bool taken) {
    return taken ? std::ceil(edge - 0.5f) : std::floor(edge - 0.5f) + 1.0f;
  };
  const glm::vec2 low = origin + windowLow_ * pixelsPerUnit;
  const glm::vec2 high = origin + windowHigh_ * pixelsPerUnit;
  values.window = {first(low.x, !rule.right), first(high.x, rule.left), first(low.y, !rule.top),
                   first(high.y, rule.bottom)};
  return values;
}

}  // namespace engine
