#pragma once

#include "game/shell/GameTypes.h"

namespace game {

// What start-up copies in from the build: its language and its kind.
struct BuildFlags {
  LanguageType language = LanguageType::ch;
  ProductType product = ProductType::Release;  // Debug makes the developer panel reachable
  bool showAudio = true;                       // kept, read by nothing
};

}  // namespace game
