/*
 * Recognises software rasterizers by searching the renderer string for known names, ignoring case.
 */
#include "engine/render/SoftwareRenderers.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  const auto found = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                 [&](char a, char b) { return lower(a) == lower(b); });
  return found != text.end();
}

}  // namespace

// A name may stand anywhere in the string, so "Microsoft Basic Render Driver" matches through
// "basic render driver". An empty string matches none.
bool IsSoftwareRenderer(std::string_view rendererName) {
  for (const std::string_view name :
       {"llvmpipe", "softpipe", "swrast", "swiftshader", "software", "basic render driver"}) {
    if (ContainsIgnoringCase(rendererName, name)) return true;
  }
  return false;
}

}  // namespace engine
