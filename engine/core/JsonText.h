#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Parses the JSON text of an asset: a configuration record, a prefab or
// scene, a clip or controller, the deployment settings. Whatever is wrong
// with the text comes back as one JsonText::Error naming the file, the line
// and column, and the problem: a syntax error, a number too large for a
// double, or nesting deeper than kMaxDepth (a bound that keeps everything
// walking the tree, recursively, far from the end of the stack). Messages
// never quote the text itself, which may hold a secret or control bytes.
class JsonText {
 public:
  // Arrays and objects nest at most this deep; the shipped assets use 13.
  static constexpr int kMaxDepth = 128;

  class Error : public std::runtime_error {
   public:
    Error(const std::string& file, std::string place, std::string problem);
    // "line 3, column 9 (byte offset 30)".
    const std::string& place() const { return place_; }
    // "not valid JSON: …", "a number too large for a double", …
    const std::string& problem() const { return problem_; }

   private:
    std::string place_;
    std::string problem_;
  };

  // The document in `text`, which came from `file` (named in errors).
  static nlohmann::json Parse(const std::string& text, const std::string& file);

  // A number a float can hold: finite and within the float range.
  static bool IsFloat(const nlohmann::json& value);
  // An integer an int can hold.
  static bool IsInt(const nlohmann::json& value);
};

}  // namespace engine
