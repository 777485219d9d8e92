/*
 * Checked access to JSON members, where each failure becomes one exception type carrying the file
 * and the place. The typed readers look a key up through Member, return the fallback if it is
 * absent, and otherwise check type and range before converting. A fallback therefore covers only a
 * missing key, never a wrong value. Callers pass the pointer of the enclosing object, and the
 * readers append the key when they report a bad value.
 */
#include "engine/anim/AssetJson.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace engine {

// Rethrows the parser's exception as AssetJson::Error, the only type LoadCachedAsset catches, so
// bad syntax and bad content are handled alike.
nlohmann::json AssetJson::Parse(const std::string& text) const {
  try {
    return JsonText::Parse(text, file_);
  } catch (const JsonText::Error& error) {
    throw Error(error.what());
  }
}

void AssetJson::Fail(const std::string& where, const std::string& problem) const {
  throw Error(file_ + ": at " + (where.empty() ? std::string("/") : where) + ": " + problem);
}

void AssetJson::RequireObject(const nlohmann::json& value, const std::string& where) const {
  if (!value.is_object()) Fail(where, "expected an object");
}

// The result points into `object` and lives only as long as it does. A key holding JSON null
// counts as present, so it fails the type checks instead of taking the fallback. On a value that
// is no object, find reports every key as absent, hence the need for RequireObject beforehand.
const nlohmann::json* AssetJson::Member(const nlohmann::json& object, std::string_view key) const {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

float AssetJson::Number(const nlohmann::json& object, std::string_view key, const std::string& where,
                        float fallback) const {
  const nlohmann::json* value = Member(object, key);
  if (!value) return fallback;
  if (!value->is_number()) Fail(where + "/" + std::string(key), "expected a number");
  // Tested apart from the type, so that a number such as 1e300 gets a message about its range.
  if (!JsonText::IsFloat(*value)) Fail(where + "/" + std::string(key), "the number is beyond the float range");
  return value->get<float>();
}

float AssetJson::RequiredNumber(const nlohmann::json& object, std::string_view key, const std::string& where) const {
  // A missing key is reported at the enclosing object, as the member has no pointer of its own.
  // The 0 passed on below is never returned as a fallback.
  if (!Member(object, key)) Fail(where, "missing \"" + std::string(key) + "\"");
  return Number(object, key, where, 0.0f);
}

int AssetJson::Integer(const nlohmann::json& object, std::string_view key, const std::string& where,
                       int fallback) const {
  const nlohmann::json* value = Member(object, key);
  if (!value) return fallback;
  // A number written as 2.0 is parsed as floating point, so it is refused here even though its
  // value is whole.
  if (!value->is_number_integer()) Fail(where + "/" + std::string(key), "expected an integer");
  if (!JsonText::IsInt(*value)) Fail(where + "/" + std::string(key), "the integer is beyond the int range");
  return value->get<int>();
}

bool AssetJson::Bool(const nlohmann::json& object, std::string_view key, const std::string& where,
                     bool fallback) const {
  const nlohmann::json* value = Member(object, key);
  if (!value) return fallback;
  if (!value->is_boolean()) Fail(where + "/" + std::string(key), "expected true or false");
  return value->get<bool>();
}

std::string AssetJson::String(const nlohmann::json& object, std::string_view key, const std::string& where,
                              const std::string& fallback) const {
  const nlohmann::json* value = Member(object, key);
  if (!value) return fallback;
  if (!value->is_string()) Fail(where + "/" + std::string(key), "expected a string");
  return value->get<std::string>();
}

std::string AssetJson::RequiredString(const nlohmann::json& object, std::string_view key,
                                      const std::string& where) const {
  // Only absence is an error; an empty string is accepted.
  if (!Member(object, key)) Fail(where, "missing \"" + std::string(key) + "\"");
  return String(object, key, where, "");
}

const nlohmann::json& AssetJson::Array(const nlohmann::json& object, std::string_view key,
                                       const std::string& where) const {
  // Static, because a reference is returned and must outlive the call. In the other case the
  // reference points into `object`.
  static const nlohmann::json empty = nlohmann::json::array();
  const nlohmann::json* value = Member(object, key);
  if (!value) return empty;
  if (!value->is_array()) Fail(where + "/" + std::string(key), "expected an array");
  return *value;
}

glm::vec3 AssetJson::Vec3(const nlohmann::json& value, const std::string& where) const {
  // The array test is needed beside the size, since an object with three members also has size 3.
  if (!value.is_array() || value.size() != 3) Fail(where, "expected an array of 3 numbers");
  glm::vec3 result(0.0f);
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json& item = value[static_cast<std::size_t>(i)];
    if (!JsonText::IsFloat(item)) Fail(where, "expected an array of 3 numbers within the float range");
    result[i] = item.get<float>();
  }
  return result;
}

}  // namespace engine
