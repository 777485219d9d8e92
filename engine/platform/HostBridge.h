#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One argument of a host call, typed as the host side sees it: a 32-bit
// int, a boolean, a 32-bit float or a string.
using HostArg = std::variant<int, bool, float, std::string>;
using HostArgs = std::vector<HostArg>;

// The game's outbound channel to the application that hosts it (on Android,
// the activity): named methods called with an ordered, typed argument list.
// Answers to the host's own work come back later as named messages through
// HostMessages, never as return values. A JNI implementation maps a Handle
// to a global reference and the argument types to a method signature; the
// desktop build installs a stand-in. Main thread only.
class HostBridge {
 public:
  // An opaque reference to an object on the host side; 0 is none. What the
  // number stands for belongs to the bridge that handed it out.
  struct Handle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
  };

  virtual ~HostBridge() = default;

  // Makes `bridge` the one the game calls (nullptr removes it).
  static void Install(std::unique_ptr<HostBridge> bridge);
  // The installed bridge, or nullptr when there is none.
  static HostBridge* Current();

  // Looks up the running host activity. May be costly (a static field read
  // across the language boundary), so callers fetch it once and keep it.
  virtual Handle Activity() = 0;
  // Calls `method` on `target`, discarding any result.
  virtual void Call(Handle target, const std::string& method, const HostArgs& args) = 0;
  // Calls a query answering a boolean (false when the host has no answer).
  virtual bool CallBool(Handle target, const std::string& method, const HostArgs& args) = 0;
  // Calls a query answering an integer (0 when the host has no answer).
  virtual int CallInt(Handle target, const std::string& method, const HostArgs& args) = 0;

  // The argument types as one letter each ('i', 'b', 'f', 's'), for logs
  // and for checking an argument list against a method's.
  static std::string Signature(const HostArgs& args);
  // The arguments as text, for logs: (1, true, 0.5, "demoScene").
  static std::string Describe(const HostArgs& args);
};

}  // namespace engine
