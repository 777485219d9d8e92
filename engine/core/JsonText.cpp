#include "engine/core/JsonText.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// Thrown by the parser callback to stop at the first level too deep.
struct TooDeep {};

// "line L, column C (byte offset B)" for a byte offset (from 0) into `text`.
std::string Place(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1) + " (byte offset " +
         std::to_string(offset) + ")";
}

// The first offset of a byte outside string literals for which `found`
// holds, asked in order; text.size() when there is none.
template <class Found>
std::size_t ScanOutsideStrings(const std::string& text, Found found) {
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (found(i)) {
      return i;
    }
  }
  return text.size();
}

// Where the first array or object opens below `depth` enclosing ones.
std::size_t FirstOpeningBelow(const std::string& text, int depth) {
  int open = 0;
  return ScanOutsideStrings(text, [&](std::size_t i) {
    if (text[i] == '[' || text[i] == '{') return ++open > depth;
    if (text[i] == ']' || text[i] == '}') --open;
    return false;
  });
}

// Where the first number too large for a double starts.
std::size_t FirstOverflowingNumber(const std::string& text) {
  std::size_t skipTo = 0;
  return ScanOutsideStrings(text, [&](std::size_t i) {
    if (i < skipTo) return false;
    const char c = text[i];
    if (c != '-' && (c < '0' || c > '9')) return false;
    std::size_t end = i;
    while (end < text.size() && std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos) ++end;
    skipTo = end;
    return std::isinf(std::strtod(text.substr(i, end - i).c_str(), nullptr));
  });
}

// The parser's explanation without its "parse error at line …: " opening
// and its "; last read: '…'" echo of the input.
std::string Reason(const json::parse_error& error) {
  std::string what = error.what();
  if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
  if (auto echo = what.find("; last read"); echo != std::string::npos) what.resize(echo);
  return what;
}

}  // namespace

JsonText::Error::Error(const std::string& file, std::string place, std::string problem)
    : std::runtime_error(file + ": " + place + ": " + problem),
      place_(std::move(place)),
      problem_(std::move(problem)) {}

json JsonText::Parse(const std::string& text, const std::string& file) {
  // `depth` counts the arrays and objects around the one that starts.
  const json::parser_callback_t bound = [](int depth, json::parse_event_t event, json&) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= kMaxDepth) {
      throw TooDeep{};
    }
    return true;
  };
  // A callback on every value would double the parse, so only a text that
  // nests too deep somewhere goes through the bounded parse, which stops at
  // the first level too deep as it meets it. Up to the parser's first error
  // both read the text alike, so any other text parses as it would have.
  const bool nestsTooDeep = FirstOpeningBelow(text, kMaxDepth) < text.size();
  try {
    return nestsTooDeep ? json::parse(text, bound) : json::parse(text);
  } catch (const json::parse_error& error) {
    // error.byte counts from 1 and points just past the offending character.
    throw Error(file, Place(text, error.byte > 0 ? error.byte - 1 : 0), "not valid JSON: " + Reason(error));
  } catch (const json::out_of_range&) {
    throw Error(file, Place(text, FirstOverflowingNumber(text)), "a number too large for a double");
  } catch (const TooDeep&) {
    throw Error(file, Place(text, FirstOpeningBelow(text, kMaxDepth)),
                "arrays and objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
  }
}

bool JsonText::IsFloat(const json& value) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  return std::isfinite(number) && std::fabs(number) <= FLT_MAX;
}

bool JsonText::IsInt(const json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
  if (!value.is_number_integer()) return false;
  const std::int64_t number = value.get<std::int64_t>();
  return number >= INT_MIN && number <= INT_MAX;
}

}  // namespace engine
