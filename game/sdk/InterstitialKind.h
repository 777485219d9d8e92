#pragma once

namespace game {

// What an interstitial may show; the host takes the value as its type.
enum class InterstitialKind : int {
  adOrPromotion = 0,  // an advert, or the house promotion when there is none
  adOnly = 1,         // an advert only, the promotion filling in
  promotionOnly = 2,  // the house promotion only
};

}  // namespace game
