/*
 * Implements the checks and error wording behind the record templates in the header. A document is
 * parsed first, then each object gets a label through WithKey, and ReadString fetches its members
 * one by one. Every failure found here leaves through Fail, so messages share one layout.
 */
#include "game/data/RecordReader.h"

#include "engine/core/JsonText.h"

namespace game::config {

nlohmann::json RecordReader::ParseDocument(const std::string& resource, const std::string& text) {
  try {
    return engine::JsonText::Parse(text, resource);
  } catch (const engine::JsonText::Error& error) {
    // Fail never returns, which is why no return value is needed after the catch.
    Fail(resource, error.place(), error.problem());
  }
}

std::string RecordReader::Describe(const nlohmann::json& value) {
  auto shortText = [&] {
    std::string text = value.dump();
    // Keeps the quoted value within 40 bytes: a dump of 41 is cut to 37 plus three dots.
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
  // Uses find because operator[] on a const object has no defined result for an absent member.
  const auto it = object.find(member);
  if (it == object.end()) Fail(resource, label, "member \"" + member + "\" is missing");
  // No conversion is attempted: a bare 12 is refused as "a number (12)", while "12" passes.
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
  // The label is built before the members are checked, so a bad key must not fail here; the plain
  // position is used, and ReadString reports the key afterwards.
  if (it == object.end() || !it->is_string()) return where;
  return where + " (" + std::string(keyField) + " \"" + it->get<std::string>() + "\")";
}

}  // namespace game::config
