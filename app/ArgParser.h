#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Reads a command's words against its table of options: flags
// (`--headless`), options with a value (`--seed N`, or `--seed=N`), options
// whose value may be left out (`--levels [A-B]`), and the plain words that are
// not options. A reader checks its value and returns "" or the problem, worded
// with the helpers below so that every command says it alike.
class ArgParser {
 public:
  using Reader = std::function<std::string(const std::string& value)>;

  ArgParser& Flag(const std::string& name, std::function<void()> set);
  ArgParser& Value(const std::string& name, Reader read);
  // Takes the next word as the value unless it is an option itself or there
  // is none; `read` then gets nothing.
  ArgParser& OptionalValue(const std::string& name, std::function<std::string(const std::optional<std::string>&)> read);
  // Takes the plain words, returning "" or the problem; without it a plain
  // word is refused.
  ArgParser& Words(Reader take);

  // Reads every word; "" or the first problem.
  std::string Parse(const std::vector<std::string>& args) const;
  // The options' names, in order.
  std::vector<std::string> Names() const;

 private:
  struct Option {
    enum class Kind { Flag, Value, OptionalValue } kind;
    std::function<void()> set;
    Reader read;
    std::function<std::string(const std::optional<std::string>&)> readOptional;
  };
  std::map<std::string, Option> options_;
  Reader words_;
};

// The one wording of a refused value: "NAME must be WANTED, not 'VALUE'"
// (the value with control characters escaped).
std::string Refused(const std::string& name, const std::string& wanted, const std::string& value);

// "a whole number from MIN to MAX".
std::string WholeRange(std::int64_t min, std::int64_t max);

// Readers of the common kinds of value; each stores into `out` and returns
// "" or the problem.
std::string ReadWhole(const std::string& name, const std::string& value, std::int64_t min, std::int64_t max,
                      std::int64_t& out);
std::string ReadChoice(const std::string& name, const std::string& value, std::initializer_list<const char*> choices,
                       std::string& out);
// A path or name that must not be empty.
std::string ReadPath(const std::string& name, const std::string& value, std::string& out);

}  // namespace app
