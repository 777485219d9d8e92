/*
 * Looks up the node's rectangle and reads colour and raycast flag from prefab fields, passing the
 * values already held as the defaults.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiColor.h"
#include "engine/ui/UiTypes.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return UiTypes::AsRect(transform()); }

void Graphic::Load(const Fields& fields) {
  color_ = UiColor::Read(fields, "color", color_);
  raycastTarget_ = fields.Bool("raycastTarget", raycastTarget_);
}

}  // namespace engine
