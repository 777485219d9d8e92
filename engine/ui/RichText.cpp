/*
 * Turns tagged text into coloured runs in three passes over one token list. Tokenize cuts the text
 * into plain pieces and well-formed tags, Match marks the tags that pair up, and ParseInto walks
 * the tokens with a stack of colours. An unmatched tag is emitted as its own source text. Tokens
 * only view the caller's string, while the finished runs own copies.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

#include "engine/ui/UiColor.h"

namespace engine {
namespace {

enum class TagKind { Color, Bold, Italic, Size };

struct Token {
  enum class Type { Text, Open, Close } type;
  std::string_view source;  // the characters as written
  TagKind kind = TagKind::Color;
  glm::vec4 color{1.0f};
  // Set by Match on both halves of a pair; a tag left false is printed as written.
  bool matched = false;
};

std::optional<TagKind> KindOf(std::string_view name) {
  if (name == "color") return TagKind::Color;
  if (name == "b") return TagKind::Bold;
  if (name == "i") return TagKind::Italic;
  if (name == "size") return TagKind::Size;
  return std::nullopt;
}

std::string_view Unquote(std::string_view value) {
  // The size check keeps a lone quote character from counting as both its opening and closing
  // quote.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The tag written as `inner` (between < and >), when it is one we know.
std::optional<Token> ParseTag(std::string_view inner, std::string_view source) {
  Token token{Token::Type::Open, source};
  if (!inner.empty() && inner[0] == '/') {
    auto kind = KindOf(inner.substr(1));
    if (!kind) return std::nullopt;
    token.type = Token::Type::Close;
    token.kind = *kind;
    return token;
  }
  // Without '=' this is npos, and substr then takes the whole of inner as the name.
  const std::size_t equals = inner.find('=');
  auto kind = KindOf(inner.substr(0, equals));
  if (!kind) return std::nullopt;
  token.kind = *kind;
  if (*kind == TagKind::Bold || *kind == TagKind::Italic) {
    if (equals != std::string_view::npos) return std::nullopt;
    return token;
  }
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view value = Unquote(inner.substr(equals + 1));
  if (*kind == TagKind::Color) {
    auto color = UiColor::Parse(value);
    if (!color) return std::nullopt;
    token.color = *color;
    return token;
  }
  int size = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  // The whole value has to be a positive integer: "12" passes, "12px" stops early and is refused.
  // The number itself is then dropped, as sizes aren't drawn.
  if (error != std::errc() || end != value.data() + value.size() || size <= 0) return std::nullopt;
  return token;
}

// Splits the text into tokens that together cover it without gaps. textStart marks the first
// character not yet in a token; a rejected '<' leaves it alone, so that character joins the
// surrounding text.
void Tokenize(std::string_view text, std::vector<Token>& tokens) {
  tokens.clear();
  std::size_t textStart = 0;
  auto flushText = [&](std::size_t end) {
    if (end > textStart) tokens.push_back({Token::Type::Text, text.substr(textStart, end - textStart)});
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const std::size_t close = text.find('>', i + 1);
    const std::size_t nextOpen = text.find('<', i + 1);
    // In "a < b <b>x</b>" the first '<' meets another '<' before any '>', so it is skipped and the
    // real tag after it is still found.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      ++i;  // a lone '<' is text
      continue;
    }
    auto tag = ParseTag(text.substr(i + 1, close - i - 1), text.substr(i, close - i + 1));
    if (!tag) {
      ++i;
      continue;
    }
    flushText(i);
    tokens.push_back(*tag);
    i = close + 1;
    textStart = i;
  }
  flushText(text.size());
}

// Pairs each closing tag with the nearest open tag of its kind. In "<b><i>x</b></i>", </b> pairs
// with <b> and discards <i> from the stack, so </i> finds no partner and both italic tags show as
// text. Matched pairs therefore nest properly.
void Match(std::vector<Token>& tokens, std::vector<std::size_t>& open) {
  open.clear();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].type == Token::Type::Open) {
      open.push_back(i);
    } else if (tokens[i].type == Token::Type::Close) {
      for (std::size_t depth = open.size(); depth-- > 0;) {
        if (tokens[open[depth]].kind != tokens[i].kind) continue;
        tokens[open[depth]].matched = true;
        tokens[i].matched = true;
        open.resize(depth);  // tags opened inside and left open stay text
        break;
      }
    }
  }
}

// The parser's working lists, kept for their room between texts.
struct Scratch {
  std::vector<Token> tokens;
  std::vector<std::size_t> open;
  std::vector<glm::vec4> colors;
};

Scratch& KeptScratch() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

std::vector<RichText::Run> RichText::Parse(std::string_view text) {
  std::vector<Run> runs;
  // ParseInto grows the vector before resize is called with its result.
  runs.resize(ParseInto(text, runs));
  return runs;
}

std::size_t RichText::ParseInto(std::string_view text, std::vector<Run>& runs) {
  Scratch& scratch = KeptScratch();
  std::vector<Token>& tokens = scratch.tokens;
  std::vector<glm::vec4>& colors = scratch.colors;
  Tokenize(text, tokens);
  Match(tokens, scratch.open);
  colors.clear();
  std::size_t count = 0;
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    std::optional<glm::vec4> color;
    if (!colors.empty()) color = colors.back();
    // A new run starts only when the colour changes, so "a<b>b</b>c" gives the single run "abc".
    // The entry at count may be left from an earlier text, so its string is cleared but keeps its
    // capacity.
    if (count == 0 || runs[count - 1].color != color) {
      if (count == runs.size()) runs.emplace_back();
      runs[count].text.clear();
      runs[count].color = color;
      ++count;
    }
    runs[count - 1].text.append(piece);
  };
  for (const Token& token : tokens) {
    if (token.type == Token::Type::Text || !token.matched) {
      append(token.source);
    } else if (token.kind == TagKind::Color) {
      if (token.type == Token::Type::Open) {
        colors.push_back(token.color);
      } else {
        // Can't pop an empty stack: a matched closing colour always follows its matched opening
        // one, which was pushed.
        colors.pop_back();
      }
    }
  }
  return count;
}

std::string RichText::Strip(std::string_view text) {
  std::string plain;
  for (const Run& run : Parse(text)) plain += run.text;
  return plain;
}

}  // namespace engine
