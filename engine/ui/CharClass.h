#pragma once

namespace engine {

// How text treats a code point when it breaks lines, measures them and draws
// them: the one place that says which characters are blank, which are CJK
// and which may not start a line.
class CharClass {
 public:
  // Blank space (space, tab, ideographic space): a line may break after it,
  // it hangs past the end of a wrapped line, and it leaves no ink.
  static bool IsSpace(char32_t codepoint);
  // A CJK character or punctuation: a line may break before or after it.
  static bool IsCjk(char32_t codepoint);
  // Closing punctuation such as "，。！？" and ",.!?", which never starts a line.
  static bool IsClosingPunctuation(char32_t codepoint);
};

}  // namespace engine
