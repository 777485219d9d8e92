#pragma once

namespace game {

// The request kinds of rewarded videos: which feature asked for a video,
// and so which reward a finished one grants. The host's records, the log
// and the dump speak them as the integers below.
enum class VideoRequest : int {
  none = 0,
  tiLi = 1,         // a stamina level the player cannot pay
  power = 2,        // a power level the player cannot pay
  revive = 3,       // keep fighting after a loss
  doubleMoney = 4,  // double the coins of a fight
  zhuLi = 5,        // the boost: 1.5x power for one blow
  kongTou = 6,      // the airdrop package
  weaken = 7,       // the opponent's next blow does nothing
};
inline constexpr int kLastVideoRequest = static_cast<int>(VideoRequest::weaken);

}  // namespace game
