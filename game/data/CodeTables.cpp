#include "game/data/CodeTables.h"

namespace game::config {

std::vector<BossConfig> CodeTables::Bosses() {
  // Arguments: name, model, big, medium, gray, small. The third boss's small
  // portrait is drawn as "head_suit_small" while its other portraits carry
  // the prefix "head_fighting_"; the art is named that way.
  return {
      BossConfig("FatMan", "player_man", "head_man_big", "head_man_medium", "head_man_gray", "head_man_small"),
      BossConfig("RockGirl", "player_rock", "head_rock_big", "head_rock_medium", "head_rock_gray", "head_rock_small"),
      BossConfig("SuitMan", "player_suit", "head_fighting_big", "head_fighting_medium", "head_fighting_gray",
                 "head_suit_small"),
  };
}

std::vector<int> CodeTables::MenIds() { return {1, 5, 6, 7}; }

std::vector<int> CodeTables::WomenIds() { return {2, 3, 4}; }

std::vector<PlayerGuideMsg> CodeTables::GuideSteps() {
  return {
      PlayerGuideMsg("mainuiPanel/toBattleTouch/kaidou", "22"),
      PlayerGuideMsg("mainuiPanel/power/powerTouch", "21"),
      PlayerGuideMsg("mainuiPanel/power", "17"),
      PlayerGuideMsg("mainuiPanel/attrRoot", "23"),
      PlayerGuideMsg("mainuiPanel/bossRoot/bossSlider", "50"),
  };
}

}  // namespace game::config
