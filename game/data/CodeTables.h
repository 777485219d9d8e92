#pragma once

#include <vector>

#include "game/data/BossConfig.h"
#include "game/data/PlayerGuideMsg.h"

namespace game::config {

// The small tables that live in code rather than in the configuration.
class CodeTables {
 public:
  // The three bosses, used in turn: boss index 1 to 3 is row index − 1.
  static std::vector<BossConfig> Bosses();
  // GameScenesSourceConfig ids drawn from on odd levels (men) and on even
  // levels (women).
  static std::vector<int> MenIds();
  static std::vector<int> WomenIds();
  // The five tutorial steps, in step order.
  static std::vector<PlayerGuideMsg> GuideSteps();
};

}  // namespace game::config
