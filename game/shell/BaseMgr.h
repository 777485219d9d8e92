#pragma once

#include <memory>

#include "engine/core/ProcessState.h"

namespace game {

// The lazily created, process-wide singleton behind every manager
// (GameConfigMgr, ResManager, AudioMgr, …). Main thread only, so no locking.
template <class T>
class BaseMgr {
 public:
  static T& getInstance() {
    if (!instance()) instance() = std::make_unique<T>();
    return *instance();
  }

  // Drops the instance so the next getInstance() builds a fresh one. Tests
  // only (engine::ProcessState::ResetAll does it for every manager used):
  // the game never resets a manager during a run.
  static void ResetForTests() { instance().reset(); }

 protected:
  BaseMgr() = default;

 private:
  static std::unique_ptr<T>& instance() {
    [[maybe_unused]] static const bool registered = engine::ProcessState::OnReset(&ResetForTests);
    static std::unique_ptr<T> theInstance;
    return theInstance;
  }
};

}  // namespace game
