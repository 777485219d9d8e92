/*
 * Keeps the one installed bridge in a function-local static and turns argument lists into text.
 * Signature and Describe visit each variant with a functor holding one overload per alternative,
 * so the active type picks the result.
 */
#include "engine/platform/HostBridge.h"

#include "engine/core/ProcessState.h"

#include <fmt/format.h>

namespace engine {
namespace {

std::unique_ptr<HostBridge>& Slot() {
  static std::unique_ptr<HostBridge> bridge;
  return bridge;
}

// Once the reset hook has run, Current returns nullptr until the next Install.
[[maybe_unused]] const bool kReset = ProcessState::OnReset([] { Slot().reset(); });

struct ArgText {
  std::string operator()(int value) const { return std::to_string(value); }
  std::string operator()(bool value) const { return value ? "true" : "false"; }
  std::string operator()(float value) const { return fmt::format("{}", value); }
  std::string operator()(const std::string& value) const { return "\"" + value + "\""; }
};

struct ArgLetter {
  char operator()(int) const { return 'i'; }
  char operator()(bool) const { return 'b'; }
  char operator()(float) const { return 'f'; }
  char operator()(const std::string&) const { return 's'; }
};

}  // namespace

// Takes ownership and destroys the bridge installed before, so pointers kept from Current do not
// outlive this call.
void HostBridge::Install(std::unique_ptr<HostBridge> bridge) { Slot() = std::move(bridge); }

HostBridge* HostBridge::Current() { return Slot().get(); }

// The arguments 1, true, 0.5f and a string give "ibfs".
std::string HostBridge::Signature(const HostArgs& args) {
  std::string letters;
  for (const HostArg& arg : args) letters += std::visit(ArgLetter{}, arg);
  return letters;
}

std::string HostBridge::Describe(const HostArgs& args) {
  std::string text = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::visit(ArgText{}, args[i]);
  }
  return text + ")";
}

}  // namespace engine
