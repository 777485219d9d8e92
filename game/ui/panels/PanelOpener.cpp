/*
 * Turns three game events into panel openings; the handlers keep no state, so each event loads its
 * panel anew.
 */
#include "game/ui/panels/PanelOpener.h"

#include "game/shell/EventType.h"
#include "game/shell/Util.h"

namespace game {

using messenger::EventType;

PanelOpener::PanelOpener() {
  // The handlers are bound to this object, so it must outlive its subscriptions.
  listeners_.Add(EventType::FIGHT_WON, this, &PanelOpener::OnFightWon)
      .Add(EventType::FIGHT_LOST, this, &PanelOpener::OnFightLost)
      .Add(EventType::NO_ADVERT, this, &PanelOpener::OnNoAdvert);
}

void PanelOpener::OnFightWon() { util::Util::LoadUi("HuiHeEndPanel"); }
void PanelOpener::OnFightLost() { util::Util::LoadUi("KeepFightingPanel"); }
void PanelOpener::OnNoAdvert() { util::Util::LoadUi("NoGuangGaoPanel"); }

}  // namespace game
