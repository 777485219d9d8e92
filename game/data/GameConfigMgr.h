#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/BuildFlags.h"
#include "game/data/FightModifiers.h"
#include "game/data/GameTables.h"
#include "game/data/ProgressStore.h"
#include "game/shell/BaseMgr.h"
#include "game/shell/GameTypes.h"

namespace game {

// Everything the game knows about the player and its configuration, behind
// one manager: the configuration tables (config::GameTables), the saved
// progress (ProgressStore), the modifiers of the current fight
// (FightModifiers) and the build's language and kind (BuildFlags); and every
// progression formula over them, with its log lines.
//
// A property P reads with P() and is set with P(value). Setters of saved
// values write their preference key at once and then broadcast their change
// events, so listeners run after the new value is stored; guarded setters
// ignore values out of range silently. Main thread only.
class GameConfigMgr : public BaseMgr<GameConfigMgr> {
 public:
  GameConfigMgr() = default;

  // Reads every saved value (writing the defaults of a new player back) and
  // loads every configuration table. Throws config::ConfigError when a
  // configuration resource is missing or malformed; start-up must then stop.
  void Init();

  // ---- Progress (saved) ----
  int GameLevel() const { return progress_.GameLevel(); }
  void GameLevel(int value) { progress_.GameLevel(value); }  // 1 to kMaxLevel, ignores others; "game_level"
  int SelfTiLiLevel() const { return progress_.SelfTiLiLevel(); }
  void SelfTiLiLevel(int value);  // "self_tililevel"; broadcasts
  int SelfPowerLevel() const { return progress_.SelfPowerLevel(); }
  void SelfPowerLevel(int value);  // "self_powerlevel"; raises the stored power; broadcasts
  int SelfPowerValue() const { return progress_.SelfPowerValue(); }
  void SelfPowerValue(int value) { progress_.SelfPowerValue(value); }  // 1 to kMaxPower; "self_power_value"
  int EnemyPowerValue() const { return progress_.EnemyPowerValue(); }
  void EnemyPowerValue(int value) { progress_.EnemyPowerValue(value); }  // 1 to kMaxPower; "enemy_power_value"
  int CurrBossIdx() const { return progress_.CurrBossIdx(); }
  void CurrBossIdx(int value) { progress_.CurrBossIdx(value); }  // ignores 0 or less; not saved (UpdateBossIdx is)
  int SelfMoney() const { return progress_.SelfMoney(); }
  void SelfMoney(int value);  // ignores negatives; "self_money"; broadcasts
  int SelfExp() const { return progress_.SelfExp(); }
  void SelfExp(int value) { progress_.SelfExp(value); }  // ignores negatives; "self_exp"
  bool IsFirstPlay() const { return progress_.IsFirstPlay(); }
  void IsFirstPlay(bool value) { progress_.IsFirstPlay(value); }  // stores "is_first_play" = 1 whatever the value
  const std::string& GetHistory() const { return progress_.GetHistory(); }
  void GetHistory(std::string value) { progress_.GetHistory(std::move(value)); }  // only stores
  // Stores the history text and saves it under "game_history".
  void SetGameHistory(const std::string& his) { progress_.SetGameHistory(his); }

  // The coins before the latest change; whoever changes the money sets it
  // first, so the coin counter can count up from it. A plain field, as the
  // game has always had it: its callers assign it directly.
  int TempMoney = 0;

  // ---- The current fight (never saved) ----
  float SelfCurrPowerPer() const { return fight_.SelfCurrPowerPer(); }
  void SelfCurrPowerPer(float value) { fight_.SelfCurrPowerPer(value); }
  // Stores the power factor (0 = none, 1.5 after the boost video) and
  // broadcasts REFRESH_MAINUI_POWER_VALUE.
  void SetCurrPowerPer(float per);
  float EnemyWeakenVal() const { return fight_.EnemyWeakenVal(); }
  void EnemyWeakenVal(float value) { fight_.EnemyWeakenVal(value); }  // ignores negatives
  // 0 cancels the opponent's next blow; negatives are ignored.
  void SetEnemyWeaken(float val) { EnemyWeakenVal(val); }

  // ---- The build, set by start-up ----
  LanguageType CurrLanguageType() const { return build_.language; }
  void CurrLanguageType(LanguageType value) { build_.language = value; }
  ProductType CurrProductType() const { return build_.product; }
  void CurrProductType(ProductType value) { build_.product = value; }
  bool ShowAudio() const { return build_.showAudio; }
  void ShowAudio(bool value) { build_.showAudio = value; }

  // ---- Configuration (loaded by Init) ----
  // Absent until loaded. Setting it reads its numbers at once and throws
  // config::ConfigError if one does not parse.
  const std::optional<config::PlayerDefaultAttribute>& GetPlayerDefaultAttribute() const {
    return tables_.GetPlayerDefaultAttribute();
  }
  void GetPlayerDefaultAttribute(const config::PlayerDefaultAttribute& value) {
    tables_.GetPlayerDefaultAttribute(value);
  }
  const std::vector<config::GameScenesRandomConfig>& GetGameScenesRandomConfigs() const {
    return tables_.GetGameScenesRandomConfigs();
  }
  void GetGameScenesRandomConfigs(std::vector<config::GameScenesRandomConfig> value) {
    tables_.GetGameScenesRandomConfigs(std::move(value));
  }
  const std::vector<config::GameScenesSourceConfig>& GetGameScenesSourceConfigs() const {
    return tables_.GetGameScenesSourceConfigs();
  }
  void GetGameScenesSourceConfigs(std::vector<config::GameScenesSourceConfig> value) {
    tables_.GetGameScenesSourceConfigs(std::move(value));
  }
  const std::vector<config::LanguageConfig>& CurrLanguageConfigs() const { return tables_.CurrLanguageConfigs(); }
  void CurrLanguageConfigs(std::vector<config::LanguageConfig> value) { tables_.CurrLanguageConfigs(std::move(value)); }
  const std::vector<config::ReadyEnemySpeakConfig>& GetReadyEnemySpeakConfigs() const {
    return tables_.GetReadyEnemySpeakConfigs();
  }
  void GetReadyEnemySpeakConfigs(std::vector<config::ReadyEnemySpeakConfig> value) {
    tables_.GetReadyEnemySpeakConfigs(std::move(value));
  }
  const std::vector<config::InBattleEnemySpeakConfig>& GetInBattleEnemySpeakConfigs() const {
    return tables_.GetInBattleEnemySpeakConfigs();
  }
  void GetInBattleEnemySpeakConfigs(std::vector<config::InBattleEnemySpeakConfig> value) {
    tables_.GetInBattleEnemySpeakConfigs(std::move(value));
  }
  const std::vector<config::BossConfig>& BossConigs() const { return tables_.BossConigs(); }
  void BossConigs(std::vector<config::BossConfig> value) { tables_.BossConigs(std::move(value)); }
  const std::vector<int>& GetMenModelNames() const { return tables_.GetMenModelNames(); }
  void GetMenModelNames(std::vector<int> value) { tables_.GetMenModelNames(std::move(value)); }
  const std::vector<int>& GetWomenModelNames() const { return tables_.GetWomenModelNames(); }
  void GetWomenModelNames(std::vector<int> value) { tables_.GetWomenModelNames(std::move(value)); }
  // The tutorial steps; built only on first play or at level 3 or below.
  const std::optional<std::vector<config::PlayerGuideMsg>>& GetPlayerGuideMsg() const {
    return tables_.GetPlayerGuideMsg();
  }
  void GetPlayerGuideMsg(std::optional<std::vector<config::PlayerGuideMsg>> value) {
    tables_.GetPlayerGuideMsg(std::move(value));
  }

  // ---- Advancing after a won fight (the result panel calls both, boss first) ----
  // On a boss level the next boss (1, 2, 3, 1, …) takes over; saved under
  // "curr_boss_idx"; broadcasts REFRESH_MAINUI_BOSS. Both do nothing at
  // the top level (ProgressStore::kMaxLevel).
  void UpdateBossIdx();
  // The level grows by one; arriving at a regular level raises the
  // opponents' stored power (up to ProgressStore::kMaxPower), arriving at a
  // boss level does not.
  void UpdateGameLv();

  // ---- Formulas ----
  int GetSelfTiLiValue() const;
  int GetEnemyTiLiValue() const;
  int GetBossTili() const;
  int GetSelfPowerValue() const;
  void LoadSelfPowerValue();
  void UpdateSelfPowerValue();
  int GetEnemyPowerValue() const;
  void LoadEnemyPowerValue();
  void UpdateEnemyPowerValue();
  int GetBossPower() const;
  // Damage of one opponent blow of strength `per`; a pending weaken makes it
  // 0 and is used up.
  int GetEnemyCurrDamage(float per);
  bool EnemyAudioYouXiu(float per) const;
  int GetWinRewardMoney() const;
  int GetLostRewardMoney() const;
  int GetKongTouMoney() const;
  int UpgradeTiLiNeedMoney() const;
  int UpgradePowerNeedMoney() const;
  float GetCurrPandDingTime() const;

  // The "progress" object of the headless dump: level, money, tiliLevel,
  // powerLevel, selfPowerValue, enemyPowerValue, bossIdx, firstPlay.
  nlohmann::json DumpProgress() const;

 private:
  static constexpr std::string_view _filePath = "config/";  // folder of the configuration resources

  // The parsed tuning; the formulas need it loaded (Init, or the setter).
  const Tuning& Tuned() const { return tables_.Tuned(); }
  // Uniform draw in [min, max] from the shared random generator.
  static int DrawPowerGain(const Tuning& t);

  ProgressStore progress_;
  FightModifiers fight_;
  config::GameTables tables_;
  BuildFlags build_;
};

}  // namespace game
