#include "game/data/GameConfigMgr.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Prefs.h"
#include "game/data/CodeTables.h"
#include "game/data/ConfigTables.h"
#include "game/data/ConfigUtil.h"
#include "game/data/Formulas.h"
#include "game/data/NumberText.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"

namespace game {
namespace {

using engine::Log;
using engine::Prefs;
using messenger::EventType;
using messenger::Messenger;

static_assert(util::ConfigUtil::kConfigFolder == "config/");

std::string Text(int value) { return std::to_string(value); }
std::string Text(float value) { return config::NumberText::FormatFloat(value); }

}  // namespace

// ---------------------------------------------------------------- Init

void GameConfigMgr::Init() {
  GameLevel(Prefs::GetInt("game_level", 1));

  // The tuning is not loaded yet, so this does not raise the stored power,
  // and its broadcasts find no listener this early.
  SelfPowerLevel(Prefs::GetInt("self_powerlevel", 1));
  Log::Info("GameConfigMgr.Init.SelfPowerLevel=" + Text(_selfPowerLevel));
  Log::Info("GameConfigMgr.Init.LoadSelfPowerData end");

  SelfTiLiLevel(Prefs::GetInt("self_tililevel", 1));
  Log::Info("GameConfigMgr.Init.SelfPowerLevelSelfPowerLevel=" + Text(_selfTiLiLevel));
  Log::Info("GameConfigMgr.Init.LoadSelfTiLiData end");

  SelfExp(Prefs::GetInt("self_exp", 0));
  SelfMoney(Prefs::GetInt("self_money", 0));
  _isFirstPlay = !Prefs::HasKey("is_first_play");

  LoadConfiguration();

  _history = Prefs::HasKey("game_history") ? Prefs::GetString("game_history", "") : "";

  _bossConfigs = config::CodeTables::Bosses();
  int bossIdx = Prefs::GetInt("curr_boss_idx", 1);
  if (bossIdx > BossCount()) {
    // A larger stored index (an edited or damaged preference) would point
    // past the boss table.
    Log::Warn("curr_boss_idx=" + Text(bossIdx) + " is beyond the boss table, using 1");
    bossIdx = 1;
  }
  CurrBossIdx(bossIdx);

  LoadSelfPowerValue();
  LoadEnemyPowerValue();
  Log::Info("curr_boss_idx=" + Text(Prefs::GetInt("curr_boss_idx", 1)));

  if (_isFirstPlay || _gameLevel <= 3) _playerGuideMsgs = config::CodeTables::GuideSteps();
  _enemyMen = config::CodeTables::MenIds();
  _enemyWomen = config::CodeTables::WomenIds();
}

void GameConfigMgr::LoadConfiguration() {
  // Everything is read and checked before anything is kept, so a bad
  // resource leaves no half-loaded tables behind.
  config::ConfigTables tables = config::ConfigTables::Load();
  _languageConfigs = std::move(tables.languageConfigs);
  _playerDefaultAttr = std::move(tables.playerDefaultAttr);
  _tuning = tables.tuning;
  _gameScenesRandomConfigs = std::move(tables.gameScenesRandomConfigs);
  _gameScenesSourceConfigs = std::move(tables.gameScenesSourceConfigs);
  _inBattleEnemySpeakConfigs = std::move(tables.inBattleEnemySpeakConfigs);
  _readyEnemySpeakConfigs = std::move(tables.readyEnemySpeakConfigs);
}

// ---------------------------------------------------------------- Setters

void GameConfigMgr::GameLevel(int value) {
  if (value <= 0) return;
  _gameLevel = value;
  Prefs::SetInt("game_level", value);
  Log::Info("game_level=" + Text(value));
}

void GameConfigMgr::SelfTiLiLevel(int value) {
  _selfTiLiLevel = value;
  Prefs::SetInt("self_tililevel", value);
  Log::Info("self_tililevel=" + Text(value));
  Messenger::Broadcast(EventType::CHECK_MAINUI_ATTRI_CAN_UPGRADE);
  Messenger::Broadcast(EventType::REFRESH_MAINUI_ATTRI_AND_MONEY);
}

void GameConfigMgr::SelfPowerLevel(int value) {
  _selfPowerLevel = value;
  Prefs::SetInt("self_powerlevel", value);
  Log::Info("self_powerlevel=" + Text(value));
  UpdateSelfPowerValue();
  Messenger::Broadcast(EventType::CHECK_MAINUI_ATTRI_CAN_UPGRADE);
  Messenger::Broadcast(EventType::REFRESH_MAINUI_ATTRI_AND_MONEY);
}

void GameConfigMgr::SelfPowerValue(int value) {
  if (value <= 0) return;
  _selfPowerValue = value;
  Prefs::SetInt("self_power_value", value);
}

void GameConfigMgr::EnemyPowerValue(int value) {
  if (value <= 0) return;
  _enemyPowerValue = value;
  Prefs::SetInt("enemy_power_value", value);
}

void GameConfigMgr::CurrBossIdx(int value) {
  if (value <= 0) return;
  _currBossIdx = value;
  Log::Info("_currBossIdx=" + Text(value));
}

void GameConfigMgr::SelfMoney(int value) {
  if (value < 0) return;
  _money = value;
  Prefs::SetInt("self_money", value);
  Messenger::Broadcast(EventType::CHECK_MAINUI_ATTRI_CAN_UPGRADE);
  Messenger::Broadcast(EventType::MAINUI_SHOW_MONEY);
}

void GameConfigMgr::SelfExp(int value) {
  if (value < 0) return;
  _exp = value;
  Prefs::SetInt("self_exp", value);
}

void GameConfigMgr::IsFirstPlay(bool value) {
  _isFirstPlay = value;
  // Presence is what counts: any stored value means "no longer first play".
  Prefs::SetInt("is_first_play", 1);
}

void GameConfigMgr::SetGameHistory(const std::string& his) {
  _history = his;
  Prefs::SetString("game_history", his);
}

void GameConfigMgr::SetCurrPowerPer(float per) {
  _selfPowerPer = per;
  Messenger::Broadcast(EventType::REFRESH_MAINUI_POWER_VALUE);
}

void GameConfigMgr::EnemyWeakenVal(float value) {
  if (value < 0) return;
  _weakenVal = value;
}

void GameConfigMgr::GetPlayerDefaultAttribute(const config::PlayerDefaultAttribute& value) {
  _tuning = Tuning::Parse(value, util::ConfigUtil::ResourceName("PlayerDefaultAttribute"));
  _playerDefaultAttr = value;
}

// ---------------------------------------------------------------- Advance

void GameConfigMgr::UpdateBossIdx() {
  if (_gameLevel < 10) return;
  Log::Info("UpdateBossIdx.GameLevel=" + Text(_gameLevel));
  Log::Info("UpdateBossIdx.idx=" + Text(_gameLevel % 10));
  if (!Formulas::IsBossLevel(_gameLevel)) return;
  CurrBossIdx(_currBossIdx + 1);
  if (_currBossIdx > BossCount()) CurrBossIdx(1);
  Prefs::SetInt("curr_boss_idx", _currBossIdx);
  Messenger::Broadcast(EventType::REFRESH_MAINUI_BOSS);
  Log::Info("UpdateBossIdx.CurrBossIdx=" + Text(_currBossIdx));
}

void GameConfigMgr::UpdateGameLv() {
  GameLevel(Formulas::Add(_gameLevel, 1));
  // A boss guards the new level: it fights with the opponents' power as it
  // stands (plus its own bonus), so that power is raised only for regular levels.
  if (!Formulas::IsBossLevel(_gameLevel)) UpdateEnemyPowerValue();
}

// ---------------------------------------------------------------- Formulas

const Tuning& GameConfigMgr::Tuned() const {
  if (!_tuning) throw std::logic_error("GameConfigMgr: a formula was used before Init loaded PlayerDefaultAttribute");
  return *_tuning;
}

int GameConfigMgr::DrawPowerGain(const Tuning& t) { return engine::Random::Between(t.power_up_min, t.power_up_max); }

int GameConfigMgr::GetSelfTiLiValue() const {
  const int selfTili = Formulas::SelfTiLi(Tuned(), _selfTiLiLevel);
  Log::Info("GetSelfTiLiValue.selfTili=" + Text(selfTili));
  return selfTili;
}

int GameConfigMgr::GetEnemyTiLiValue() const {
  const int enemyTili = Formulas::EnemyTiLi(Tuned(), _gameLevel);
  if (_gameLevel != 1) Log::Info("GetEnemyTiLiValue.enemyTili=" + Text(enemyTili));
  return enemyTili;
}

int GameConfigMgr::GetBossTili() const {
  GetEnemyTiLiValue();  // its log line is part of the boss's
  return Formulas::BossTiLi(Tuned(), _gameLevel);
}

int GameConfigMgr::GetSelfPowerValue() const {
  const int selfPower = Formulas::SelfPowerForBlow(_selfPowerValue, _selfPowerPer);
  Log::Info("selfPower=" + Text(selfPower) + ",SelfCurrPowerPer=" + Text(_selfPowerPer));
  return selfPower;
}

void GameConfigMgr::LoadSelfPowerValue() { SelfPowerValue(Prefs::GetInt("self_power_value", Tuned().power)); }

void GameConfigMgr::UpdateSelfPowerValue() {
  if (!_tuning) return;  // during Init, before the tuning is loaded
  const int gain = DrawPowerGain(*_tuning);
  Log::Info("GetSelfPowerValue.selfPower=" + Text(Formulas::Add(_selfPowerValue, gain)));
  const int raised = Formulas::RaisedSelfPower(_selfPowerValue, gain, _selfPowerPer);
  Log::Info("UpdateSelfPowerValue SelfCurrPowerPer =" + Text(raised) + ",powerUp=" + Text(gain));
  SelfPowerValue(raised);
}

int GameConfigMgr::GetEnemyPowerValue() const {
  Log::Info("enemyPower.EnemyPowerValue=" + Text(_enemyPowerValue));
  return _enemyPowerValue;
}

void GameConfigMgr::LoadEnemyPowerValue() { EnemyPowerValue(Prefs::GetInt("enemy_power_value", Tuned().power)); }

void GameConfigMgr::UpdateEnemyPowerValue() {
  const Tuning& t = Tuned();
  const int enemyPower = Formulas::RaisedEnemyPower(t, _enemyPowerValue, DrawPowerGain(t));
  Log::Info("GetEnemyPowerValue.enemyPower=" + Text(enemyPower));
  EnemyPowerValue(enemyPower);
}

int GameConfigMgr::GetBossPower() const {
  const int bossPower = Formulas::BossPower(Tuned(), GetEnemyPowerValue());
  Log::Info("GetBossPower.bossPower=" + Text(bossPower));
  return bossPower;
}

int GameConfigMgr::GetEnemyCurrDamage(float per) {
  Log::Info("EnemyWeakenVal=" + Text(_weakenVal));
  if (_weakenVal == 0) {
    // A weakened opponent's next blow does nothing, and only that one.
    _weakenVal = 1;
    return 0;
  }
  const float threshold = Formulas::StrongBlowThreshold(Tuned(), _gameLevel);
  // A strong blow takes 80–100 % of the power, an ordinary one 60–78 %.
  const int percent = per < threshold ? engine::Random::Range(80, 101) : engine::Random::Range(60, 79);
  const int power = Formulas::IsBossLevel(_gameLevel) ? GetBossPower() : GetEnemyPowerValue();
  Log::Info("per=" + Text(per) + ",_val=" + Text(threshold));
  return Formulas::EnemyBlowDamage(percent, power);
}

bool GameConfigMgr::EnemyAudioYouXiu(float per) const {
  return per < Formulas::StrongBlowThreshold(Tuned(), _gameLevel);
}

int GameConfigMgr::GetWinRewardMoney() const {
  const Tuning& t = Tuned();
  const int winMoney = Formulas::WinReward(t, _gameLevel);
  // The attribute levels are logged for the designers; they do not enter the reward.
  Log::Info("GetWinRewardMoney.力量等级=" + Text(_selfPowerLevel));
  Log::Info("GetWinRewardMoney.体力等级=" + Text(_selfTiLiLevel));
  Log::Info("GetWinRewardMoney.消耗权重=" + Text(t.money_up));
  Log::Info("GetWinRewardMoney.基础金币获得=" + Text(t.needmoney));
  Log::Info("GetWinRewardMoney.关卡胜利奖励权重=" + Text(t.win_money_up));
  Log::Info("GetWinRewardMoney.获胜最终金币获得=" + Text(winMoney));
  return winMoney;
}

int GameConfigMgr::GetLostRewardMoney() const {
  const Tuning& t = Tuned();
  const int lostMoney = Formulas::LostReward(t, _gameLevel);
  Log::Info("GetWinRewardMoney.关卡胜利奖励权重=" + Text(t.lost_money_up));
  Log::Info("GetWinRewardMoney.失败最终金币获得=" + Text(lostMoney));
  return lostMoney;
}

int GameConfigMgr::GetKongTouMoney() const {
  const Tuning& t = Tuned();
  GetWinRewardMoney();  // its log lines come with the airdrop's
  const int ktMoney = Formulas::KongTouReward(t, _gameLevel);
  Log::Info("GetKongTouMoney.ktMoney=" + Text(ktMoney));
  return ktMoney;
}

int GameConfigMgr::UpgradeTiLiNeedMoney() const { return Formulas::UpgradeCost(Tuned(), _selfTiLiLevel); }

int GameConfigMgr::UpgradePowerNeedMoney() const { return Formulas::UpgradeCost(Tuned(), _selfPowerLevel); }

float GameConfigMgr::GetCurrPandDingTime() const { return Formulas::SweepSeconds(Tuned(), _gameLevel); }

// ---------------------------------------------------------------- Dump

nlohmann::json GameConfigMgr::DumpProgress() const {
  return {
      {"level", _gameLevel},
      {"money", _money},
      {"tiliLevel", _selfTiLiLevel},
      {"powerLevel", _selfPowerLevel},
      {"selfPowerValue", _selfPowerValue},
      {"enemyPowerValue", _enemyPowerValue},
      {"bossIdx", _currBossIdx},
      {"firstPlay", _isFirstPlay},
  };
}

}  // namespace game
