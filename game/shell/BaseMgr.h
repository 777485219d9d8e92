#pragma once

#include <memory>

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
  // only: the game never resets a manager during a run.
  static void ResetForTests() { instance().reset(); }

 protected:
  BaseMgr() = default;

 private:
  static std::unique_ptr<T>& instance() {
    static std::unique_ptr<T> theInstance;
    return theInstance;
  }
};

}  // namespace game
