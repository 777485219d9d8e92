#include "game/battle/FighterReceivers.h"

#include <string>

#include "engine/core/Log.h"
#include "game/battle/DamageCalculation.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"

namespace game {
namespace {

using messenger::EventType;
using messenger::Messenger;

// The texts and scene objects of one side.
struct SideInfo {
  const char* attackedLine;
  const char* attackedEndLine;
  const char* winCamLine;
  const char* effRootPath;  // a scene object outside the model
  const messenger::EventKey<>& hitEvent;  // the bus event of this side's hit effect
};

const SideInfo& InfoOf(FighterSide side) {
  static const SideInfo self{"SelfPlayer.OnAttacked", "SelfPlayer.OnAttackedEnd", "SelfPlayer.OnSelfWinCam",
                             "nan02_root/selfEffRoot", EventType::SHOW_SELF_ATTACKED_EFF};
  // The opponent's win-shot line names SelfPlayer on purpose: that is the
  // text the game has always logged, and log readers and tests look for it.
  static const SideInfo enemy{"EnemyAI.OnAttacked", "EnemyAI.OnAttackedEnd", "SelfPlayer.OnEnemyWinCam",
                              "nan01_root/enemyEffRoot", EventType::SHOW_ENEMY_ATTACKED_EFF};
  return side == FighterSide::self ? self : enemy;
}

DamageCalculation& Referee() { return DamageCalculation::getInstance(); }

}  // namespace

// Only the path is stored here; the scene lookup waits for the first enable.
FighterReceivers::FighterReceivers(FighterSide side) : side_(side), effects_(InfoOf(side).effRootPath) {}

engine::ReceiverTable FighterReceivers::WithShared(std::initializer_list<engine::Receiver> own) {
  engine::ReceiverTable table{
      engine::On<FighterReceivers>("OnAttacked", &FighterReceivers::OnAttacked),
      engine::On<FighterReceivers>("OnAttackedEnd", &FighterReceivers::OnAttackedEnd),
      engine::On<FighterReceivers>("OnWinCam", &FighterReceivers::OnWinCam),
      engine::On<FighterReceivers>("OnJiBai", &FighterReceivers::OnJiBai),
  };
  table.insert(table.end(), own.begin(), own.end());
  return table;
}

void FighterReceivers::OnEnable() {
  if (listener_.Active()) return;
  effects_.Bind();
  listener_ = Messenger::Subscribe(InfoOf(side_).hitEvent, this, &FighterReceivers::ShowEff);
}

void FighterReceivers::OnDestroy() { listener_.Reset(); }

void FighterReceivers::OnAttacked() {
  engine::Log::Info(InfoOf(side_).attackedLine);
  Referee().DoAttacked();
}

void FighterReceivers::OnAttackedEnd() {
  engine::Log::Info(InfoOf(side_).attackedEndLine);
  // Both branches pass the turn: DoAttackedEnd does nothing but call ChangeHuiHe.
  if (side_ == FighterSide::self) {
    Referee().DoAttackedEnd();
  } else {
    Referee().ChangeHuiHe();
  }
}

void FighterReceivers::OnWinCam() {
  engine::Log::Info(InfoOf(side_).winCamLine);
  Referee().DoWinCamMove();
}

void FighterReceivers::OnJiBai() {
  // Both steps run in one call, with no further clip event between them.
  Referee().DoWinDancing();
  Referee().GameOver();
}

void FighterReceivers::ShowEff() { effects_.Show(); }

}  // namespace game
