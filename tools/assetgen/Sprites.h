#pragma once

// The table of every sprite the game loads: folder, name, kind and the text drawn into it.
// A plain name carries the Chinese text and its "_en" twin the English one.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Canvas.h"
#include "Text.h"

namespace assetgen {

enum class SpriteKind { Button, Label, Icon, Grade, Portrait };
std::string_view KindName(SpriteKind kind);

struct SpriteSpec {
  std::string folder;  // "icon" or "head", below ui/atlas/
  std::string name;
  SpriteKind kind;
  std::string text;  // the words drawn in; for pictures, what the picture shows
  std::function<Canvas(TextRenderer&)> draw;
};

const std::vector<SpriteSpec>& SpriteTable();

}  // namespace assetgen
