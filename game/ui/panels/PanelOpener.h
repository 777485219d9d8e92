#pragma once

#include "game/shell/Messenger.h"

namespace game {

// Opens the panel that follows what the layers below report: the revive
// offer after a lost fight, the result after a won one, the notice when no
// advert is to be had. The boot holds one for as long as the game runs, so
// the referee and the advert router never name a panel.
class PanelOpener {
 public:
  PanelOpener();

 private:
  void OnFightWon();
  void OnFightLost();
  void OnNoAdvert();

  messenger::Subscriptions listeners_;
};

}  // namespace game
