#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/BossConfig.h"
#include "game/data/GameScenesRandomConfig.h"
#include "game/data/GameScenesSourceConfig.h"
#include "game/data/InBattleEnemySpeakConfig.h"
#include "game/data/LanguageConfig.h"
#include "game/data/PlayerDefaultAttribute.h"
#include "game/data/PlayerGuideMsg.h"
#include "game/data/ReadyEnemySpeakConfig.h"
#include "game/data/Tuning.h"
#include "game/shell/BaseMgr.h"
#include "game/shell/GameTypes.h"

namespace game {

// Everything the game knows about the player and its configuration: the
// loaded configuration tables, the persisted progress, the modifiers of the
// current fight and the build's language and kind; and every progression
// formula over them.
//
// A property P reads with P() and is set with P(value). Setters of persisted
// values write their preference key at once and then broadcast their change
// events, so listeners run after the new value is stored; guarded setters
// ignore values out of range silently. Main thread only.
class GameConfigMgr : public BaseMgr<GameConfigMgr> {
 public:
  GameConfigMgr() = default;

  // Reads every persisted value (writing the defaults of a new player back)
  // and loads every configuration table. Throws config::ConfigError when a
  // configuration resource is missing or malformed; start-up must then stop.
  void Init();

  // ---- Progress (persisted) ----
  int GameLevel() const { return _gameLevel; }
  void GameLevel(int value);  // ignores 0 or less; "game_level"
  int SelfTiLiLevel() const { return _selfTiLiLevel; }
  void SelfTiLiLevel(int value);  // "self_tililevel"; broadcasts
  int SelfPowerLevel() const { return _selfPowerLevel; }
  void SelfPowerLevel(int value);  // "self_powerlevel"; raises the stored power; broadcasts
  int SelfPowerValue() const { return _selfPowerValue; }
  void SelfPowerValue(int value);  // ignores 0 or less; "self_power_value"
  int EnemyPowerValue() const { return _enemyPowerValue; }
  void EnemyPowerValue(int value);  // ignores 0 or less; "enemy_power_value"
  int CurrBossIdx() const { return _currBossIdx; }
  void CurrBossIdx(int value);  // ignores 0 or less; not persisted (UpdateBossIdx does)
  int SelfMoney() const { return _money; }
  void SelfMoney(int value);  // ignores negatives; "self_money"; broadcasts
  int SelfExp() const { return _exp; }
  void SelfExp(int value);  // ignores negatives; "self_exp"
  bool IsFirstPlay() const { return _isFirstPlay; }
  void IsFirstPlay(bool value);  // stores "is_first_play" = 1 whatever the value
  const std::string& GetHistory() const { return _history; }
  void GetHistory(std::string value) { _history = std::move(value); }  // only stores
  // Stores the history text and persists it under "game_history".
  void SetGameHistory(const std::string& his);

  // The coins before the latest change; whoever changes the money sets it
  // first, so the coin counter can count up from it.
  int TempMoney = 0;

  // ---- The current fight (never persisted) ----
  float SelfCurrPowerPer() const { return _selfPowerPer; }
  void SelfCurrPowerPer(float value) { _selfPowerPer = value; }
  // Stores the power factor (0 = none, 1.5 after the boost video) and
  // broadcasts REFRESH_MAINUI_POWER_VALUE.
  void SetCurrPowerPer(float per);
  float EnemyWeakenVal() const { return _weakenVal; }
  void EnemyWeakenVal(float value);  // ignores negatives
  // 0 cancels the opponent's next blow; negatives are ignored.
  void SetEnemyWeaken(float val) { EnemyWeakenVal(val); }

  // ---- The build, assigned directly by start-up ----
  LanguageType CurrLanguageType = LanguageType::ch;
  ProductType CurrProductType = ProductType::Release;
  bool ShowAudio() const { return _showAudio; }
  void ShowAudio(bool value) { _showAudio = value; }

  // ---- Configuration (loaded by Init) ----
  // Absent until loaded. Setting it reads its numbers at once and throws
  // config::ConfigError if one does not parse.
  const std::optional<config::PlayerDefaultAttribute>& GetPlayerDefaultAttribute() const { return _playerDefaultAttr; }
  void GetPlayerDefaultAttribute(const config::PlayerDefaultAttribute& value);
  const std::vector<config::GameScenesRandomConfig>& GetGameScenesRandomConfigs() const {
    return _gameScenesRandomConfigs;
  }
  void GetGameScenesRandomConfigs(std::vector<config::GameScenesRandomConfig> value) {
    _gameScenesRandomConfigs = std::move(value);
  }
  const std::vector<config::GameScenesSourceConfig>& GetGameScenesSourceConfigs() const {
    return _gameScenesSourceConfigs;
  }
  void GetGameScenesSourceConfigs(std::vector<config::GameScenesSourceConfig> value) {
    _gameScenesSourceConfigs = std::move(value);
  }
  const std::vector<config::LanguageConfig>& CurrLanguageConfigs() const { return _languageConfigs; }
  void CurrLanguageConfigs(std::vector<config::LanguageConfig> value) { _languageConfigs = std::move(value); }
  const std::vector<config::ReadyEnemySpeakConfig>& GetReadyEnemySpeakConfigs() const {
    return _readyEnemySpeakConfigs;
  }
  void GetReadyEnemySpeakConfigs(std::vector<config::ReadyEnemySpeakConfig> value) {
    _readyEnemySpeakConfigs = std::move(value);
  }
  const std::vector<config::InBattleEnemySpeakConfig>& GetInBattleEnemySpeakConfigs() const {
    return _inBattleEnemySpeakConfigs;
  }
  void GetInBattleEnemySpeakConfigs(std::vector<config::InBattleEnemySpeakConfig> value) {
    _inBattleEnemySpeakConfigs = std::move(value);
  }
  const std::vector<config::BossConfig>& BossConigs() const { return _bossConfigs; }
  void BossConigs(std::vector<config::BossConfig> value) { _bossConfigs = std::move(value); }
  const std::vector<int>& GetMenModelNames() const { return _enemyMen; }
  void GetMenModelNames(std::vector<int> value) { _enemyMen = std::move(value); }
  const std::vector<int>& GetWomenModelNames() const { return _enemyWomen; }
  void GetWomenModelNames(std::vector<int> value) { _enemyWomen = std::move(value); }
  // The tutorial steps; built only on first play or at level 3 or below.
  const std::optional<std::vector<config::PlayerGuideMsg>>& GetPlayerGuideMsg() const { return _playerGuideMsgs; }
  void GetPlayerGuideMsg(std::optional<std::vector<config::PlayerGuideMsg>> value) {
    _playerGuideMsgs = std::move(value);
  }

  // ---- Advancing after a won fight (the result panel calls both, boss first) ----
  // On a boss level the next boss (1, 2, 3, 1, …) takes over; persisted
  // under "curr_boss_idx"; broadcasts REFRESH_MAINUI_BOSS.
  void UpdateBossIdx();
  // The level grows by one; arriving at a regular level raises the
  // opponents' stored power, arriving at a boss level does not.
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

  // How many bosses take turns: the boss table's own size.
  int BossCount() const { return static_cast<int>(_bossConfigs.size()); }
  // The parsed tuning; the formulas need it loaded (Init, or the setter).
  const Tuning& Tuned() const;
  // Uniform draw in [min, max] from the shared random generator.
  static int DrawPowerGain(const Tuning& t);
  void LoadConfiguration();

  int _gameLevel = 1;
  int _selfTiLiLevel = 1;
  int _selfPowerLevel = 1;
  int _selfPowerValue = 1;
  int _enemyPowerValue = 1;
  std::optional<config::PlayerDefaultAttribute> _playerDefaultAttr;
  std::optional<Tuning> _tuning;
  std::vector<config::GameScenesRandomConfig> _gameScenesRandomConfigs;
  std::vector<config::GameScenesSourceConfig> _gameScenesSourceConfigs;
  std::vector<config::LanguageConfig> _languageConfigs;
  std::vector<config::ReadyEnemySpeakConfig> _readyEnemySpeakConfigs;
  std::vector<config::InBattleEnemySpeakConfig> _inBattleEnemySpeakConfigs;
  std::vector<config::BossConfig> _bossConfigs;
  std::vector<int> _enemyMen;
  std::vector<int> _enemyWomen;
  int _currBossIdx = 1;
  int _money = 0;
  int _exp = 0;
  bool _isFirstPlay = true;
  float _selfPowerPer = 0;
  std::optional<std::vector<config::PlayerGuideMsg>> _playerGuideMsgs;
  std::string _history;
  float _weakenVal = 1;
  bool _showAudio = true;
};

}  // namespace game
