/*
 * Decides which passes a text needs, back to front. The fill is always added, shadow and outline
 * only when they would show, so one to three layers fill the fixed array.
 */
#include "engine/render/TextLayers.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.h"

namespace engine {
namespace {

glm::vec4 WithWidgetAlpha(glm::vec4 color, float alpha) {
  color.a *= alpha;
  return color;
}

}  // namespace

TextLayers TextLayers::For(const Text& text, float pixelScale, bool snapToPixels) {
  TextLayers result;
  const float alpha = text.color().a;
  float dilation = 0.0f;
  if (text.hasOutline() && pixelScale > 0.0f) {
    const float pixels = std::min(text.outlineWidth() * pixelScale, kMaxDilation);
    // Rounds to the nearest quarter: 1.6 pixels become 1.5, and anything under an eighth becomes
    // 0, which drops the outline.
    dilation = std::round(pixels / kDilationStep) * kDilationStep;
  }
  if (text.hasShadow() && pixelScale > 0.0f) {
    glm::vec2 offset = text.shadowOffset();
    // Rounds in screen pixels, then converts back: 0.3 units at scale 2 are 0.6 pixels, rounded to
    // 1, or 0.5 units.
    if (snapToPixels) offset = glm::round(offset * pixelScale) / pixelScale;
    // A shadow right under the text is hidden by it.
    if (offset != glm::vec2(0.0f)) {
      result.Add({TextLayer::Kind::Shadow, offset, dilation, WithWidgetAlpha(text.shadowColor(), alpha)});
    }
  }
  if (dilation > 0.0f) {
    result.Add({TextLayer::Kind::Outline, glm::vec2(0.0f), dilation, WithWidgetAlpha(text.outlineColor(), alpha)});
  }
  result.Add({TextLayer::Kind::Fill, glm::vec2(0.0f), 0.0f, text.color()});
  return result;
}

}  // namespace engine
