/*
 * Converts between UTF-8 bytes and code points. Next is the one decoder: Decode and Length step
 * through the text with it, so they agree on how malformed bytes count, while Append is the one
 * encoder, used by Encode. DropLast works on the raw bytes alone.
 */
#include "engine/ui/Utf8.h"

namespace engine {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

// The caller must keep `index` below text.size(). Every path moves it forward by at least one
// byte, which is what ends the loops in Decode and Length.
char32_t Utf8::Next(std::string_view text, std::size_t& index) {
  const auto lead = static_cast<unsigned char>(text[index]);
  int extra = 0;
  char32_t codepoint = 0;
  if (lead < 0x80) {
    ++index;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    codepoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    codepoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    codepoint = lead & 0x07;
  } else {
    ++index;
    return kReplacement;
  }
  // index + extra is the last byte needed: a three-byte lead at index 4 of a 6-byte text needs
  // byte 6, which is past the end.
  if (index + static_cast<std::size_t>(extra) >= text.size()) {  // truncated sequence
    ++index;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto byte = static_cast<unsigned char>(text[index + static_cast<std::size_t>(i)]);
    if (!IsContinuation(byte)) {
      // Only the lead is skipped, so the byte that broke the sequence is read again as a possible
      // lead.
      ++index;
      return kReplacement;
    }
    codepoint = (codepoint << 6) | (byte & 0x3F);
  }
  index += static_cast<std::size_t>(extra) + 1;
  // Overlong forms and surrogates are not text.
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  // The index has already passed the whole sequence here, so an overlong C0 80 gives one
  // replacement, not two.
  if (codepoint < kMinimum[extra] || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
    return kReplacement;
  }
  return codepoint;
}

std::u32string Utf8::Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) out.push_back(Next(text, i));
  return out;
}

// For example U+00E9: 0xE9 >> 6 is 3, giving C3, and the low six bits are 0x29, giving A9.
void Utf8::Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Utf8::Encode(std::u32string_view codepoints) {
  std::string out;
  for (char32_t c : codepoints) Append(out, c);
  return out;
}

// Steps back over continuation bytes to the nearest lead and cuts there; if there is none, the
// result is empty.
std::string Utf8::DropLast(std::string_view text) {
  if (text.empty()) return {};
  std::size_t end = text.size() - 1;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
  return std::string(text.substr(0, end));
}

std::size_t Utf8::Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    Next(text, i);
    ++count;
  }
  return count;
}

}  // namespace engine
