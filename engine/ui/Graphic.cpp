#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"

namespace engine {

void Graphic::Load(const Fields& fields) {
  color_ = fields.Vec4("color", color_);
  raycastTarget_ = fields.Bool("raycastTarget", raycastTarget_);
}

}  // namespace engine
