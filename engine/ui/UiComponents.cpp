/*
 * Registers the UI component classes with ComponentRegistry, each under a string equal to its
 * class name. A new UI component needs its own line here to be registered along with the others.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiComponents() {
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<InputField>("InputField");
}

}  // namespace engine
