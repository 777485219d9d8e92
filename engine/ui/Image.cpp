/*
 * Reads an image's sprite and fill settings from prefab fields and can size its rectangle to the
 * sprite. The base Graphic fields are read first.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::fillAmount(float value) { fillAmount_ = std::clamp(value, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  RectTransform* rect = rectTransform();
  if (!sprite_ || !rect) return;
  rect->SetSize({static_cast<float>(sprite_->width()), static_cast<float>(sprite_->height())});
}

void Image::Load(const Fields& fields) {
  Graphic::Load(fields);
  if (fields.Has("sprite")) {
    const std::string path = fields.String("sprite");
    sprite_ = Sprite::Shared(path);
    // An empty path passes silently; the warning is kept for a path that was given.
    if (!sprite_ && !path.empty()) Log::Warn("Image " + transform().Path() + ": no sprite at " + path);
  }
  preserveAspect_ = fields.Bool("preserveAspect", preserveAspect_);
  fillAmount(fields.Float("fillAmount", fillAmount_));
  // A missing fillMethod resets to horizontal instead of keeping the present value.
  const std::string method = fields.String("fillMethod", "horizontal");
  if (method == "horizontal") {
    fillMethod_ = FillMethod::Horizontal;
  } else if (method == "vertical") {
    fillMethod_ = FillMethod::Vertical;
  } else {
    fields.Fail("fillMethod", "expected \"horizontal\" or \"vertical\"");
  }
  const std::string origin = fields.String("fillOrigin", "");
  // Words of either axis are accepted whatever the method, so "top" on a horizontal fill means
  // from the right.
  if (!origin.empty()) {
    if (origin == "right" || origin == "top") {
      fillFromEnd_ = true;
    } else if (origin == "left" || origin == "bottom") {
      fillFromEnd_ = false;
    } else {
      fields.Fail("fillOrigin", "expected \"left\", \"right\", \"bottom\" or \"top\"");
    }
  }
  // Comes last because it needs the sprite set above.
  if (fields.Bool("nativeSize", false)) SetNativeSize();
}

}  // namespace engine
