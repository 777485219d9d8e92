#pragma once

#include <functional>

namespace engine {

// Process-wide state that lives in function-local statics beside its owner:
// the installed preferences backend, the clock, the asset root, the log's
// sink, caches keyed by path, the game's managers and slots. Each owner
// registers once how to put its state back as a fresh process has it;
// ResetAll runs every registered reset, the latest registered first (as
// statics are torn down), so that one test case never sees what the one
// before it left. The game itself never resets: its state lives for the run.
class ProcessState {
 public:
  // Registers `reset`; returns true so that a namespace-scope constant can
  // hold the registration: `const bool kRegistered = ProcessState::OnReset(...)`.
  static bool OnReset(std::function<void()> reset);
  static void ResetAll();
};

}  // namespace engine
