#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace game {

// Where the opponent's speech bubble goes on the canvas (reference units,
// y up), so that it is plain who speaks: beside the opponent's head, on the
// side with more room, inside the band between the screen's top and bottom
// widgets, with its tail from the bubble's nearest edge to the head.
struct BubblePlacement {
  glm::vec2 centre{0.0f};
  bool tail = false;  // false when the head is hidden by the bubble or off screen
  glm::vec2 tailBase{0.0f};  // on the bubble's edge
  glm::vec2 tailTip{0.0f};   // just short of the head
};

class SpeechBubbleLayout {
 public:
  // The room between the head's centre and the bubble's edge, for the tail.
  static constexpr float kTailRoom = 64.0f;
  // How far the tail stops short of the head's centre.
  static constexpr float kHeadRadius = 34.0f;
  // How far the bubble keeps from the canvas edges and the bounding widgets.
  static constexpr float kMargin = 10.0f;
  // Where the tail may leave the bubble's side: not closer to a corner than this.
  static constexpr float kCornerRoom = 40.0f;

  // The bubble of `size` beside `head`, kept in the band from `bottom` to
  // `top` and within the canvas width. With no room the bubble keeps to the
  // band's top.
  static BubblePlacement Beside(glm::vec2 head, glm::vec2 size, glm::vec2 canvas, float bottom, float top);
  // The canvas point at which a world point is seen through `viewProjection`;
  // nothing when it lies behind the camera.
  static std::optional<glm::vec2> ToCanvas(const glm::mat4& viewProjection, glm::vec3 world, glm::vec2 canvas);
};

}  // namespace game
