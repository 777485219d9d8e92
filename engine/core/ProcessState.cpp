#include "engine/core/ProcessState.h"

#include <vector>

namespace engine {
namespace {

std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

bool ProcessState::OnReset(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

void ProcessState::ResetAll() {
  // A reset may touch a static that registers only now; it is reset next time.
  const std::vector<std::function<void()>> resets = Resets();
  for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

}  // namespace engine
