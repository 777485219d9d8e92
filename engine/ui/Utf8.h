#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 helpers for text layout and typed input. Malformed bytes decode as
// U+FFFD one byte at a time, so no input stalls a loop.
class Utf8 {
 public:
  // The code point starting at `text[index]`; advances `index` past it.
  static char32_t Next(std::string_view text, std::size_t& index);
  static std::u32string Decode(std::string_view text);
  static void Append(std::string& out, char32_t codepoint);
  static std::string Encode(std::u32string_view codepoints);
  // `text` without its last code point (the backspace of a text field).
  static std::string DropLast(std::string_view text);
  static std::size_t Length(std::string_view text);
};

}  // namespace engine
