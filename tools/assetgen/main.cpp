// assetgen: draws the game's sprites and synthesizes its sounds at build time, so the
// repository holds only this generator and never the generated files.

#include <SDL.h>
#include <SDL_image.h>

#include <iostream>
#include <string>
#include <vector>

#include "Cli.h"
#include "Generator.h"
#include "Text.h"

// Exits with 2 for bad arguments, 1 when the font or the generation fails, and 0 otherwise.
int main(int argc, char** argv) {
  using namespace assetgen;
  const ParsedArgs parsed = ParseArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::cerr << "assetgen: " << parsed.error << "\n" << Usage();
    return 2;
  }
  const Options& options = *parsed.options;
  // Help and listing return before the font lookup, so they work on machines without a suitable
  // font; help wins if both are set.
  if (options.help) {
    std::cout << Usage();
    return 0;
  }
  if (options.list) {
    PrintTables(std::cout);
    return 0;
  }

  const auto font = FindCjkFont();
  if (!font) {
    std::cerr << "assetgen: no installed font covers Chinese (looked for \"Noto Sans CJK SC:bold\", then any font "
                 "with U+4E2D); install fonts-noto-cjk\n";
    return 1;
  }
  TextRenderer text(*font);
  if (!text.Ok()) {
    std::cerr << "assetgen: cannot open font " << font->path << " (face " << font->index << "): " << SDL_GetError()
              << "\n";
    return 1;
  }
  // Every earlier return happens before this call, so none of them needs a matching IMG_Quit.
  IMG_Init(IMG_INIT_PNG);
  std::string error;
  const bool ok = GenerateAll(options.outDir, text, std::cout, error);
  // Failure is reported without returning, so IMG_Quit runs on both outcomes.
  if (!ok) std::cerr << "assetgen: " << error << "\n";
  IMG_Quit();
  return ok ? 0 : 1;
}
