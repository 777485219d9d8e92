/*
 * Sorts single code points into classes by fixed comparisons, with no state.
 */
#include "engine/ui/CharClass.h"

#include <string_view>

namespace engine {

bool CharClass::IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

bool CharClass::IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF) || c == U'…' ||
         c == U'“' || c == U'”' || c == U'‘' || c == U'’';
}

// The ellipsis and the curly closing quotes pass IsCjk as well, so a line breaker has to ask both
// before breaking ahead of them.
bool CharClass::IsClosingPunctuation(char32_t c) {
  static constexpr std::u32string_view kClosing = U"，。！？、；：）」』】》”’…～,.!?;:)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}

}  // namespace engine
