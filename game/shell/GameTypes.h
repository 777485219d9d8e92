#pragma once

namespace game {

// Battle state.
enum class GameStatus {
  ready = 1,     // start screen
  battIdle = 2,  // only inside the start button's handler
  my = 3,        // player's turn
  enemy = 4,     // opponent's turn
  end = 5,       // revive or result panel open
};

// Outcome of a blow. Every caller passes `attack`; `miss` is the initial value.
enum class AttackType { attack = 1, miss = 2 };

// What the crowd does on SHOW_PEOPLES_ANIM. The values are those the event
// has always carried (its listener list is logged as Callback<int>).
enum class CrowdMood : int {
  cheer = 1,  // the spectators start cheering
  idle = 2,   // from cheering back to idle
};

// What a hit-point bar shows, carried by the bar events so that their
// listeners need not ask the referee in the middle of a broadcast.
struct HpChange {
  static constexpr const char* kBusName = "HpChange";  // its name in the bus's log lines
  int from = 0;     // the hit points before the blow being shown; 0 when none
  int to = 0;       // the hit points now
  int maximum = 0;  // the fighter's full hit points
  bool animate = false;  // play the blow out (counter, floating number, trailing bar)
  bool operator==(const HpChange&) const = default;
};

enum class LanguageType { ch = 1, en = 2 };

// `Debug` makes the developer panel reachable.
enum class ProductType { Debug = 0, Release = 1 };

}  // namespace game
