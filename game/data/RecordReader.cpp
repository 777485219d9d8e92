#include "game/data/RecordReader.h"

#include <algorithm>

namespace game::config {
namespace {

// Line and column (both from 1) of byte offset `byte` in `text`.
std::pair<std::size_t, std::size_t> LineAndColumn(const std::string& text, std::size_t byte) {
  byte = std::min(byte, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return {line, byte - lineStart + 1};
}

// nlohmann's message starts with "[json.exception.parse_error.101] parse
// error at line 1, column 2: "; the position is given separately.
std::string Reason(const nlohmann::json::parse_error& error) {
  std::string text = error.what();
  const auto colon = text.find(": ");
  return colon == std::string::npos ? text : text.substr(colon + 2);
}

}  // namespace

nlohmann::json RecordReader::ParseDocument(const std::string& resource, const std::string& text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    // error.byte counts from 1 and points just past the offending character.
    const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
    const auto [line, column] = LineAndColumn(text, offset);
    Fail(resource,
         "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte offset " +
             std::to_string(offset) + ")",
         "not valid JSON: " + Reason(error));
  }
}

std::string RecordReader::Describe(const nlohmann::json& value) {
  auto shortText = [&] {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return " (" + text + ")";
  };
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::string:
      return "a string" + shortText();
    case nlohmann::json::value_t::boolean:
      return "a boolean" + shortText();
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number" + shortText();
    default:
      return "an unexpected value";
  }
}

void RecordReader::Fail(const std::string& resource, const std::string& where, const std::string& what) {
  throw ConfigError(resource + ": " + (where.empty() ? "" : where + ": ") + what);
}

std::string RecordReader::ReadString(const nlohmann::json& object, const std::string& member,
                                     const std::string& resource, const std::string& label) {
  const auto it = object.find(member);
  if (it == object.end()) Fail(resource, label, "member \"" + member + "\" is missing");
  if (!it->is_string()) {
    Fail(resource, label,
         "member \"" + member + "\" should be a JSON string (numbers too are written as text, \"12\") but is " +
             Describe(*it));
  }
  return it->get<std::string>();
}

std::string RecordReader::WithKey(const nlohmann::json& object, const std::string& where, std::string_view keyField) {
  if (keyField.empty()) return where;
  const auto it = object.find(std::string(keyField));
  if (it == object.end() || !it->is_string()) return where;
  return where + " (" + std::string(keyField) + " \"" + it->get<std::string>() + "\")";
}

}  // namespace game::config
