#pragma once

#include "game/shell/EventKey.h"
#include "game/shell/GameTypes.h"

namespace game::messenger {

// Every event on the bus, with its payload type. Code always passes these
// constants, never a literal. ("show.mianui" is spelled that way on purpose: stored
// scripts and listeners know it by that name.)
class EventType {
 public:
  static inline const EventKey<HpChange> REFRESH_MAINUI_SELFPLAYER_HP{"refresh.mainui.selfplayer.hp"};
  static inline const EventKey<HpChange> REFRESH_MAINUI_ENEMYPLAYER_HP{"refresh.mainui.enemyplayer.hp"};
  static inline const EventKey<> REFRESH_MAINUI_UI_STATUS{"refresh.mainui.ui.status"};
  static inline const EventKey<bool> MAINUI_SHOW_POWER{"mainui.show.power"};
  static inline const EventKey<> MAINUI_SHOW_MONEY{"mainui.show.money"};
  static inline const EventKey<bool> MAINUI_SHOW_TOBATTLE{"mainui.show.tobattle"};
  static inline const EventKey<> SHOW_MAINUI{"show.mianui"};
  static inline const EventKey<> SHOW_SELF_ATTACKED_EFF{"show.self.attacked.eff"};
  static inline const EventKey<> SHOW_ENEMY_ATTACKED_EFF{"show.enemy.attacked.eff"};
  static inline const EventKey<> RELOAD_ENEMY_MODEL{"reload.enemy.model"};
  static inline const EventKey<> RELOAD_MAINUI_HEAD_IMG{"reload.mainui.head.img"};
  static inline const EventKey<> CHECK_MAINUI_ATTRI_CAN_UPGRADE{"check.mainui.attri.can.upgrade"};
  static inline const EventKey<> REFRESH_MAINUI_ATTRI_AND_MONEY{"refresh.mainui.attri.and.money"};
  static inline const EventKey<> REFRESH_MAINUI_POWER_VALUE{"refresh.mainui.power.value"};
  static inline const EventKey<> HIDE_MAINUI_POWER_IMG{"hide.mainui.power.img"};
  static inline const EventKey<CrowdMood> SHOW_PEOPLES_ANIM{"show.peoples.anim"};
  static inline const EventKey<> GAME_OVER_DOUBLE_MONEY{"game.over.double.money"};
  static inline const EventKey<> MAINUI_ZHULI_END_ACTION{"mainui.zhuli.end.action"};
  static inline const EventKey<> FUHUO_GUANGGAO_END_ACTION{"fuhuo.guanggao.end.action"};
  static inline const EventKey<> SHOW_UPGRADE_TILI_EFF{"show.upgrade.tili.eff"};
  static inline const EventKey<> SHOW_UPGRADE_POWER_EFF{"show.upgrade.power.eff"};
  static inline const EventKey<> SHOW_KONGTOU_RETURN{"show.kongtou.return"};
  static inline const EventKey<> SHOW_MAINUI_WEAKEN{"show.mainui.weaken"};
  static inline const EventKey<bool> SHOW_MAINUI_WEAKEN_RETURN{"show.mainui.weaken.return"};
  static inline const EventKey<> REFRESH_MAINUI_BOSS{"refresh.mainui.boss"};
  // What happened, for the panels layer to decide what opens: the referee
  // ended a fight; the advert router found no video or interstitial.
  static inline const EventKey<> FIGHT_WON{"fight.won"};
  static inline const EventKey<> FIGHT_LOST{"fight.lost"};
  static inline const EventKey<> NO_ADVERT{"no.advert"};
};

}  // namespace game::messenger
