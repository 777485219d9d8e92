#include <gtest/gtest.h>

#include <limits>

#include "game/data/ProgressStore.h"
#include "game/ui/panels/ResultTrack.h"

// The result panel's tracks and the history behind them, as worked examples.
namespace {

using game::ResultTrack;
using game::config::GameHistory;
using History = std::vector<GameHistory>;
using Heads = ResultTrack::SlotHeads;

constexpr const char* kUnknown = ResultTrack::kUnknownHead;

TEST(ResultTrackTest, SlotsBelowLevelOneStayHidden) {
  struct Case {
    int level, lossStart, winStart;
  };
  for (const Case& c : {Case{1, 2, 3}, Case{2, 1, 2}, Case{3, 0, 1}, Case{4, 0, 0}, Case{12, 0, 0}}) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(ResultTrack::LossStartIndex(c.level), c.lossStart);
    EXPECT_EQ(ResultTrack::WinStartIndex(c.level), c.winStart);
    // The first shown slot stands for level 1 or more, the one before it for less.
    EXPECT_GE(ResultTrack::LossSlotLevel(c.level, c.lossStart), 1);
    EXPECT_GE(ResultTrack::WinSlotLevel(c.level, c.winStart), 1);
    if (c.lossStart > 0) {
      EXPECT_LT(ResultTrack::LossSlotLevel(c.level, c.lossStart - 1), 1);
    }
    if (c.winStart > 0) {
      EXPECT_LT(ResultTrack::WinSlotLevel(c.level, c.winStart - 1), 1);
    }
  }
}

// A level near the top of the int range (a damaged save, or a caller that
// does not check) makes slot levels that saturate rather than wrap below 1.
TEST(ResultTrackTest, SlotLevelsAtTheTopOfTheRangeStayThereInsteadOfWrapping) {
  constexpr int kTop = std::numeric_limits<int>::max();
  constexpr int kBottom = std::numeric_limits<int>::min();
  struct Case {
    int level, slot, loss, win;
  };
  for (const Case& c : {Case{game::ProgressStore::kMaxLevel, 5, 1000003, 1000002}, Case{kTop - 4, 5, kTop - 1, kTop - 2},
                        Case{kTop - 2, 5, kTop, kTop}, Case{kTop, 3, kTop, kTop}, Case{kTop, 0, kTop - 2, kTop - 3},
                        Case{kBottom, 0, kBottom, kBottom}}) {
    SCOPED_TRACE(std::to_string(c.level) + " slot " + std::to_string(c.slot));
    EXPECT_EQ(ResultTrack::LossSlotLevel(c.level, c.slot), c.loss);
    EXPECT_EQ(ResultTrack::WinSlotLevel(c.level, c.slot), c.win);
  }
  EXPECT_EQ(ResultTrack::LossStartIndex(kBottom), 2);
  EXPECT_EQ(ResultTrack::WinStartIndex(kBottom), 3);
  EXPECT_EQ(ResultTrack::WinStartIndex(kTop), 0);
}

TEST(ResultTrackTest, TheHistoryPutsItsGreyHeadsBeforeTheCurrentSlot) {
  const History one = {{"g11", "11"}};
  const History two = {{"g10", "10"}, {"g11", "11"}};
  const History three = {{"g9", "9"}, {"g10", "10"}, {"g11", "11"}};
  const History four = {{"g8", "8"}, {"g9", "9"}, {"g10", "10"}, {"g11", "11"}};
  struct Case {
    const char* name;
    History history;
    Heads loss, win;
  };
  const std::vector<Case> cases = {
      {"no history", {}, {{{}, {}, "m", kUnknown, kUnknown, kUnknown}}, {{{}, {}, {}, "m", kUnknown, kUnknown}}},
      // One entry: the loss track does not look two levels back.
      {"one", one, {{{}, "g11", "m", kUnknown, kUnknown, kUnknown}}, {{{}, {}, "g11", "m", kUnknown, kUnknown}}},
      {"two", two, {{"g10", "g11", "m", kUnknown, kUnknown, kUnknown}}, {{{}, "g10", "g11", "m", kUnknown, kUnknown}}},
      {"three", three, {{"g10", "g11", "m", kUnknown, kUnknown, kUnknown}},
       {{"g9", "g10", "g11", "m", kUnknown, kUnknown}}},
      // An unexpected count leaves the win track's history slots as laid out.
      {"four", four, {{"g10", "g11", "m", kUnknown, kUnknown, kUnknown}}, {{{}, {}, {}, "m", kUnknown, kUnknown}}},
      // A gap: no entry for 10 leaves its slot as laid out.
      {"gap", {{"g9", "9"}, {"g11", "11"}}, {{{}, "g11", "m", kUnknown, kUnknown, kUnknown}},
       {{{}, {}, "g11", "m", kUnknown, kUnknown}}},
      // The last entry of a level wins, and blanks around lv do not matter.
      {"repeat", {{"old", "11"}, {"new", " 11 "}}, {{{}, "new", "m", kUnknown, kUnknown, kUnknown}},
       {{{}, {}, "new", "m", kUnknown, kUnknown}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResultTrack::LossHeads(c.history, 12, "m"), c.loss);
    EXPECT_EQ(ResultTrack::WinHeads(c.history, 12, "m"), c.win);
  }
}

}  // namespace
