#pragma once

#include <string_view>

#include "Canvas.h"
#include "Text.h"

namespace assetgen {

// How a piece of game text is dressed: a vertical two-colour fill, a dark outline so it reads
// on any background, and a drop shadow under the outline.
struct TextStyle {
  Color top{1, 1, 1, 1};
  Color bottom{1, 1, 1, 1};
  Color outline{0, 0, 0, 1};
  float outlineRatio = 0.08f;  // outline thickness as a share of the font size
  Color shadow{0, 0, 0, 0.45f};
  float shadowRatio = 0.06f;  // shadow drop as a share of the font size
};

// Draws `utf8` (lines split at '\n') as large as fits into `box`, but no larger than
// `maxPixelSize`, centred on its ink. Returns the font size used.
int DrawTextFitted(Canvas& canvas, TextRenderer& text, std::string_view utf8, Rect box, const TextStyle& style,
                   int maxPixelSize);

}  // namespace assetgen
