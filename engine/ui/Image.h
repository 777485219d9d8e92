#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A UI picture: its sprite stretched over the rectangle and tinted by the
// colour; with no sprite it is a plain rectangle of the colour.
//
// Prefab fields: "sprite" (resource path such as "ui/atlas/icon/mainui_jinbi";
// a missing file leaves the image without a sprite), "color", "raycastTarget",
// "preserveAspect" (bool, default false), "fillAmount" (0..1, default 1),
// "fillMethod" ("horizontal" or "vertical", default "horizontal"),
// "fillOrigin" ("left"/"right" or "bottom"/"top"; default left/bottom),
// "nativeSize" (true: the rectangle takes the sprite's pixel size).
class Image : public Graphic {
 public:
  enum class FillMethod { Horizontal, Vertical };

  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void sprite(std::shared_ptr<const Sprite> value) { sprite_ = std::move(value); }

  // Draw the sprite at its aspect ratio, centred inside the rectangle.
  bool preserveAspect() const { return preserveAspect_; }
  void preserveAspect(bool value) { preserveAspect_ = value; }

  // Part of the picture shown, from the fill origin: 1 all, 0 nothing.
  float fillAmount() const { return fillAmount_; }
  void fillAmount(float value);
  FillMethod fillMethod() const { return fillMethod_; }
  void fillMethod(FillMethod value) { fillMethod_ = value; }
  // Fill from the right (horizontal) or the top (vertical) instead.
  bool fillFromEnd() const { return fillFromEnd_; }
  void fillFromEnd(bool value) { fillFromEnd_ = value; }

  // Sizes the rectangle to the sprite's pixels (nothing without a sprite).
  void SetNativeSize();

  void Load(const Fields& fields) override;

 private:
  std::shared_ptr<const Sprite> sprite_;
  bool preserveAspect_ = false;
  float fillAmount_ = 1.0f;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  bool fillFromEnd_ = false;
};

}  // namespace engine
