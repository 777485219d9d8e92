#include "game/ui/main/SpeechBubbleLayout.h"

#include <algorithm>
#include <cmath>


namespace game {

BubblePlacement SpeechBubbleLayout::Beside(glm::vec2 head, glm::vec2 size, glm::vec2 canvas, float bottom,
                                           float top) {
  BubblePlacement placement;
  // Left of a head on the right half, right of one on the left half.
  const float side = head.x >= canvas.x * 0.5f ? -1.0f : 1.0f;
  const float halfW = size.x * 0.5f, halfH = size.y * 0.5f;
  const float x = head.x + side * (kTailRoom + halfW);
  placement.centre.x = std::clamp(x, kMargin + halfW, std::max(kMargin + halfW, canvas.x - kMargin - halfW));
  // A little above the head's height, as a speaker's bubble is drawn.
  const float lowest = bottom + kMargin + halfH, highest = top - kMargin - halfH;
  placement.centre.y = highest < lowest ? highest : std::clamp(head.y + halfH * 0.3f, lowest, highest);

  // The tail leaves the side that faces the head, level with it as far as the corners allow.
  const glm::vec2 min = placement.centre - size * 0.5f, max = placement.centre + size * 0.5f;
  const bool inside = head.x > min.x && head.x < max.x && head.y > min.y && head.y < max.y;
  const bool onCanvas = head.x >= 0.0f && head.x <= canvas.x && head.y >= 0.0f && head.y <= canvas.y;
  if (inside || !onCanvas) return placement;
  const float edgeX = head.x >= placement.centre.x ? max.x : min.x;
  const float room = std::min(kCornerRoom, halfH);
  placement.tailBase = {edgeX, std::clamp(head.y, min.y + room, max.y - room)};
  const glm::vec2 toHead = head - placement.tailBase;
  const float distance = glm::length(toHead);
  if (distance <= kHeadRadius) return placement;
  placement.tailTip = placement.tailBase + toHead * ((distance - kHeadRadius) / distance);
  placement.tail = true;
  return placement;
}

std::optional<glm::vec2> SpeechBubbleLayout::ToCanvas(const glm::mat4& viewProjection, glm::vec3 world,
                                                      glm::vec2 canvas) {
  const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
  if (clip.w <= 0.0f) return std::nullopt;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return (ndc * 0.5f + 0.5f) * canvas;
}

}  // namespace game
