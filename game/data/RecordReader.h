#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/data/ConfigError.h"

namespace game::config {

// Turns the text of a configuration resource into records, member by exact
// name into string fields. Every failure is a ConfigError whose message
// starts with the resource and says where and what: the line, column and
// byte of a JSON syntax error, or the record and member of a wrong shape.
class RecordReader {
 public:
  // The JSON document of `text`, which came from `resource` ("config/X.json").
  static nlohmann::json ParseDocument(const std::string& resource, const std::string& text);

  // One record from a JSON object. Every field of T must be present as a
  // JSON string; members T does not know are ignored. `where` names the
  // object in messages ("record 3"; empty for a resource of one record).
  template <class T>
  static T ReadObject(const nlohmann::json& value, const std::string& resource, const std::string& where) {
    if (!value.is_object()) Fail(resource, where, "should be a JSON object but is " + Describe(value));
    const std::string label = Label<T>(value, where);
    T record;
    for (const auto& field : T::Fields()) {
      record.*field.member = ReadString(value, std::string(field.name), resource, label);
    }
    return record;
  }

  // Every record of a JSON array of objects.
  template <class T>
  static std::vector<T> ReadArray(const nlohmann::json& document, const std::string& resource) {
    if (!document.is_array()) {
      Fail(resource, "",
           "should be a JSON array of " + std::string(T::kRecordName) + " records but is " + Describe(document));
    }
    std::vector<T> records;
    records.reserve(document.size());
    for (std::size_t i = 0; i < document.size(); ++i) {
      records.push_back(ReadObject<T>(document[i], resource, "record " + std::to_string(i + 1)));
    }
    return records;
  }

  // "a number (5)", "an array", "null": what a value is, for messages.
  static std::string Describe(const nlohmann::json& value);
  // Throws "<resource>: <where>: <what>" (without "<where>: " when empty).
  [[noreturn]] static void Fail(const std::string& resource, const std::string& where, const std::string& what);

 private:
  static std::string ReadString(const nlohmann::json& object, const std::string& member, const std::string& resource,
                                const std::string& label);
  // "record 3 (id "9")" when the record has its key member as a string.
  static std::string WithKey(const nlohmann::json& object, const std::string& where, std::string_view keyField);

  template <class T>
  static std::string Label(const nlohmann::json& value, const std::string& where) {
    return WithKey(value, where, T::kKeyField);
  }
};

}  // namespace game::config
