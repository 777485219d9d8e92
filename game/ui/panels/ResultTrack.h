#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/data/Formulas.h"
#include "game/data/GameHistory.h"

namespace game {

// The rules of the result panel's two tracks of six slots and of the
// opponent history behind them. After a fight at level L the loss track's
// slot 2 and the win track's slot 3 stand for L; the slots before show the
// grey heads of the opponents beaten there (from the history), the slots
// after the unknown heads ahead; slots that would stand for a level below 1
// stay hidden. (What a win makes of the history is FightOutcome's.)
class ResultTrack {
 public:
  static constexpr int kSlots = 6;
  static constexpr int kLossCurrentSlot = 2;
  static constexpr int kWinCurrentSlot = 3;

  // Head pictures by slot; nothing where the slot keeps its picture.
  using SlotHeads = std::array<std::optional<std::string>, kSlots>;

  // The level that slot `slot` stands for on either track after a fight at `level`.
  // (Saturating at the int range, whatever level it is handed.)
  static int LossSlotLevel(int level, int slot) { return Formulas::Add(level, slot - kLossCurrentSlot); }
  static int WinSlotLevel(int level, int slot) { return Formulas::Add(level, slot - kWinCurrentSlot); }
  // The first slot shown: 2, 1, 0 on the loss track and 3, 2, 1, 0 on the
  // win track for levels 1, 2, 3 (and 4), 0 from then on.
  static int LossStartIndex(int level);
  static int WinStartIndex(int level);

  // The grey head recorded for `level`: that of the last entry whose lv,
  // blanks trimmed, is `level` in decimal; nothing when there is none.
  static std::optional<std::string> GrayHeadOf(const std::vector<config::GameHistory>& history, int level);
  // The loss track's heads: the opponent's `medium` head on slot 2, the
  // grey heads of L-1 (and of L-2, unless the history holds one entry only)
  // before it, the unknown head after it.
  static SlotHeads LossHeads(const std::vector<config::GameHistory>& history, int level, const std::string& medium);
  // The win track's heads: `medium` on slot 3; before it the grey heads of
  // as many levels as the history holds entries (1 to 3; none for another
  // count); the unknown head on slots 4 and 5.
  static SlotHeads WinHeads(const std::vector<config::GameHistory>& history, int level, const std::string& medium);

  // The picture of a level still ahead.
  static constexpr const char* kUnknownHead = "head_unknown_gray";
};

}  // namespace game
