/*
 * Works out what each slot of the two tracks shows, from the fight's level and the opponent
 * history. LossHeads and WinHeads turn a slot into a level and look that level up through
 * GrayHeadOf. A slot left without a value keeps its picture.
 */
#include "game/ui/panels/ResultTrack.h"

#include <algorithm>

#include "game/data/NumberText.h"

namespace game {

using config::GameHistory;

namespace {

// The first slot of a track whose current slot is `current` that stands for
// a level of at least 1, for any level.
int StartIndex(int current, int level) {
  // Level 2 on the loss track gives 2 + 1 - 2 = slot 1. The long long arithmetic keeps extreme
  // levels from overflowing before the clamp.
  return static_cast<int>(std::clamp<long long>(current + 1LL - level, 0, current));
}

}  // namespace

int ResultTrack::LossStartIndex(int level) { return StartIndex(kLossCurrentSlot, level); }

int ResultTrack::WinStartIndex(int level) { return StartIndex(kWinCurrentSlot, level); }

std::optional<std::string> ResultTrack::GrayHeadOf(const std::vector<GameHistory>& history, int level) {
  const std::string wanted = std::to_string(level);
  // Searched from the back, so the newest of several entries for one level wins.
  for (auto entry = history.rbegin(); entry != history.rend(); ++entry) {
    if (config::NumberText::Trim(entry->lv) == wanted) return entry->head_gray;
  }
  return std::nullopt;
}

ResultTrack::SlotHeads ResultTrack::LossHeads(const std::vector<GameHistory>& history, int level,
                                              const std::string& medium) {
  SlotHeads heads;
  heads[kLossCurrentSlot] = medium;
  if (!history.empty()) {
    // With a single entry slot 0 stays empty and only L-1 is looked up.
    if (history.size() != 1) heads[0] = GrayHeadOf(history, LossSlotLevel(level, 0));
    heads[1] = GrayHeadOf(history, LossSlotLevel(level, 1));
  }
  for (int slot = kLossCurrentSlot + 1; slot < kSlots; ++slot) heads[slot] = kUnknownHead;
  return heads;
}

ResultTrack::SlotHeads ResultTrack::WinHeads(const std::vector<GameHistory>& history, int level,
                                             const std::string& medium) {
  SlotHeads heads;
  heads[kWinCurrentSlot] = medium;
  const int recorded = static_cast<int>(history.size());
  if (recorded >= 1 && recorded <= kWinCurrentSlot) {
    // Two entries at level 5 start at slot 1: slots 1 and 2 look up levels 3 and 4.
    for (int slot = kWinCurrentSlot - recorded; slot < kWinCurrentSlot; ++slot) {
      heads[slot] = GrayHeadOf(history, WinSlotLevel(level, slot));
    }
  }
  for (int slot = kWinCurrentSlot + 1; slot < kSlots; ++slot) heads[slot] = kUnknownHead;
  return heads;
}

}  // namespace game
