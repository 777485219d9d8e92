/*
 * Turns a list of command words into calls on registered callbacks, and words the refusals. The
 * registering methods fill a table keyed by option name; Parse then walks the words from left to
 * right, looks each option up, settles its value and hands it to the matching callback. Problems
 * travel as text: an empty string means success, and the first non-empty one ends the walk. The
 * free readers at the end follow the same convention, so a callback can return their result as it
 * is.
 */
#include "app/ArgParser.h"

#include "app/ScriptWords.h"

namespace app {

ArgParser& ArgParser::Flag(const std::string& name, std::function<void()> set) {
  // The one function filled here must match the kind, because Parse picks the function by kind and
  // calling an empty std::function throws. Registering a name again replaces its earlier entry.
  options_[name] = {Option::Kind::Flag, std::move(set), nullptr, nullptr};
  return *this;
}

ArgParser& ArgParser::Value(const std::string& name, Reader read) {
  options_[name] = {Option::Kind::Value, nullptr, std::move(read), nullptr};
  return *this;
}

ArgParser& ArgParser::OptionalValue(const std::string& name,
                                    std::function<std::string(const std::optional<std::string>&)> read) {
  options_[name] = {Option::Kind::OptionalValue, nullptr, nullptr, std::move(read)};
  return *this;
}

ArgParser& ArgParser::Words(Reader take) {
  words_ = std::move(take);
  return *this;
}

std::string ArgParser::Parse(const std::vector<std::string>& args) const {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A single dash is not enough to make an option, so "-h" and "-" go to the plain words, as
    // does "--" on its own.
    if (arg.rfind("--", 0) != 0 || arg == "--") {
      if (!words_) return "unexpected '" + ScriptWords::Printable(arg) + "'";
      if (std::string problem = words_(arg); !problem.empty()) return problem;
      continue;
    }
    // "--name=value" says the same as "--name value".
    const std::size_t equals = arg.find('=');
    // Without '=' the position is npos and substr takes the whole word. The first '=' splits, so
    // "--log=a=b" gives the name "--log" and the value "a=b".
    const std::string name = arg.substr(0, equals);
    const auto it = options_.find(name);
    if (it == options_.end()) return "unknown option '" + ScriptWords::Printable(name) + "'";
    const Option& option = it->second;
    std::optional<std::string> value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (option.kind == Option::Kind::Value) {
      if (i + 1 >= args.size()) return name + " needs a value";
      // The next word is taken whatever it looks like, even if it begins with "--". Advancing i
      // here keeps the loop from reading it again as a word of its own.
      value = args[++i];
    } else if (option.kind == Option::Kind::OptionalValue && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
      value = args[++i];
    }
    std::string problem;
    switch (option.kind) {
      case Option::Kind::Flag:
        // An empty value still counts as given, so "--stats=" is refused as well.
        if (value) return name + " takes no value";
        option.set();
        break;
      case Option::Kind::Value: problem = option.read(*value); break;
      case Option::Kind::OptionalValue: problem = option.readOptional(value); break;
    }
    if (!problem.empty()) return problem;
  }
  return "";
}

std::vector<std::string> ArgParser::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, option] : options_) names.push_back(name);
  return names;
}

std::string Refused(const std::string& name, const std::string& wanted, const std::string& value) {
  return name + " must be " + wanted + ", not '" + ScriptWords::Printable(value) + "'";
}

std::string WholeRange(std::int64_t min, std::int64_t max) {
  return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

std::string ReadWhole(const std::string& name, const std::string& value, std::int64_t min, std::int64_t max,
                      std::int64_t& out) {
  const std::optional<std::int64_t> number = ScriptWords::Whole(value, min, max);
  if (!number) return Refused(name, WholeRange(min, max), value);
  // Written only on success, so a refused value leaves the caller's number as it was.
  out = *number;
  return "";
}

std::string ReadChoice(const std::string& name, const std::string& value, std::initializer_list<const char*> choices,
                       std::string& out) {
  std::string wanted;
  std::size_t index = 0;
  for (const char* choice : choices) {
    if (value == choice) {
      out = value;
      return "";
    }
    // Builds the list for the refusal while searching: two choices read "en or ch", four read
    // "perfect, good, casual or random".
    wanted += (index == 0 ? "" : index + 1 == choices.size() ? " or " : ", ") + std::string(choice);
    ++index;
  }
  return Refused(name, wanted, value);
}

std::string ReadPath(const std::string& name, const std::string& value, std::string& out) {
  if (value.empty()) return name + " needs a name, not ''";
  out = value;
  return "";
}

}  // namespace app
