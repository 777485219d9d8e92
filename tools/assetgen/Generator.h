#pragma once

#include <ostream>
#include <string>

#include "Sprites.h"
#include "Text.h"

namespace assetgen {

// Where a sprite lands below the asset root: ui/atlas/<folder>/<name>.png.
std::string SpritePath(const std::string& outDir, const SpriteSpec& sprite);
// Where a sound lands: audio/<name>.wav.
std::string SoundPath(const std::string& outDir, const std::string& name);

// Draws every sprite and renders every sound into `outDir`, creating the folders. Stops at
// the first file that cannot be written and says which in `error`.
bool GenerateAll(const std::string& outDir, TextRenderer& text, std::ostream& log, std::string& error);

// The tables as text, one line per file: what the UI and audio code can load.
void PrintTables(std::ostream& out);

}  // namespace assetgen
