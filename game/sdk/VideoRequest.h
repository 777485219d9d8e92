#pragma once

namespace game {

// The request kinds of rewarded videos: which feature asked for a video,
// and so which reward a finished one grants. The router and the host's
// records speak them as plain integers, so they convert to int.
struct VideoRequest {
  enum Kind : int {
    none = 0,
    tiLi = 1,         // a stamina level the player cannot pay
    power = 2,        // a power level the player cannot pay
    revive = 3,       // keep fighting after a loss
    doubleMoney = 4,  // double the coins of a fight
    zhuLi = 5,        // the boost: 1.5x power for one blow
    kongTou = 6,      // the airdrop package
    weaken = 7,       // the opponent's next blow does nothing
  };
  static constexpr int kLast = weaken;
};

}  // namespace game
