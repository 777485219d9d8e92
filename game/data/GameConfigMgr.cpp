#include "game/data/GameConfigMgr.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Prefs.h"
#include "game/data/ConfigTables.h"
#include "game/data/ConfigUtil.h"
#include "game/data/Formulas.h"
#include "game/data/NumberText.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"

namespace game {
namespace {

using engine::Log;
using engine::LogNumber;
using engine::Prefs;
using messenger::EventType;
using messenger::Messenger;

// The header holds its own "config/" literal, so the build stops here if the folder in ConfigUtil
// changes alone.
static_assert(util::ConfigUtil::kConfigFolder == "config/");

// The overload follows the argument's static type. A double matches neither exactly and would be
// ambiguous, so cast it to float first.
std::string Text(int value) { return std::to_string(value); }
// Short enough to stay in the string itself: a blow's log lines given in
// pieces allocate nothing.
std::string Text(float value) { return config::NumberText::FormatFloat(value); }

// The stored value of `key`, or `absent` when there is none or it is not
// one `inRange` accepts (beyond the top, say): a value out of range reads as
// absent, with a warning.
int Stored(const char* key, int absent, bool (*inRange)(int)) {
  const int value = Prefs::GetInt(key, absent);
  if (inRange(value)) return value;
  Log::Warn(std::string(key) + "=" + Text(value) + " is out of range, using " + Text(absent));
  return absent;
}

}  // namespace

// ---------------------------------------------------------------- Init

void GameConfigMgr::Init() {
  GameLevel(Stored(ProgressStore::kGameLevel, 1, &ProgressStore::IsLevel));

  // The tuning is not loaded yet, so this does not raise the stored power,
  // and its broadcasts find no listener this early.
  SelfPowerLevel(Stored(ProgressStore::kSelfPowerLevel, 1, &ProgressStore::IsLevel));
  Log::Info("GameConfigMgr.Init.SelfPowerLevel=" + Text(SelfPowerLevel()));
  Log::Info("GameConfigMgr.Init.LoadSelfPowerData end");

  SelfTiLiLevel(Stored(ProgressStore::kSelfTiLiLevel, 1, &ProgressStore::IsLevel));
  Log::Info("GameConfigMgr.Init.SelfPowerLevelSelfPowerLevel=" + Text(SelfTiLiLevel()));
  Log::Info("GameConfigMgr.Init.LoadSelfTiLiData end");

  SelfExp(Prefs::GetInt(ProgressStore::kSelfExp, 0));
  SelfMoney(Prefs::GetInt(ProgressStore::kSelfMoney, 0));
  progress_.LoadIsFirstPlay();

  // Everything is read and checked before anything is kept, so a bad
  // resource leaves no half-loaded tables behind.
  tables_.Keep(config::ConfigTables::Load());

  progress_.LoadHistory();

  tables_.BuildCodeTables();
  int bossIdx = Prefs::GetInt(ProgressStore::kCurrBossIdx, 1);
  if (bossIdx > tables_.BossCount()) {
    // A larger stored index (an edited or damaged preference) would point
    // past the boss table.
    Log::Warn("curr_boss_idx=" + Text(bossIdx) + " is beyond the boss table, using 1");
    bossIdx = 1;
  }
  CurrBossIdx(bossIdx);

  LoadSelfPowerValue();
  LoadEnemyPowerValue();
  Log::Info("curr_boss_idx=" + Text(Prefs::GetInt(ProgressStore::kCurrBossIdx, 1)));

  if (IsFirstPlay() || GameLevel() <= 3) tables_.BuildGuideSteps();
}

// ---------------------------------------------------------------- Setters

void GameConfigMgr::SelfTiLiLevel(int value) {
  if (!ProgressStore::IsLevel(value)) return;  // ignored, and nothing is broadcast
  progress_.SelfTiLiLevel(value);
  Messenger::Broadcast(EventType::CHECK_MAINUI_ATTRI_CAN_UPGRADE);
  Messenger::Broadcast(EventType::REFRESH_MAINUI_ATTRI_AND_MONEY);
}

void GameConfigMgr::SelfPowerLevel(int value) {
  if (!ProgressStore::IsLevel(value)) return;  // ignored: no power gain, nothing broadcast
  {
    // The level and the random power gain it brings are stored together: a
    // gain lost to a kill in between could not be drawn again. During Init,
    // before the tuning is loaded, there is no gain and one write.
    std::optional<Prefs::Batch> batch;
    if (tables_.HasTuning()) batch.emplace();
    progress_.SelfPowerLevel(value);
    UpdateSelfPowerValue();
  }
  Messenger::Broadcast(EventType::CHECK_MAINUI_ATTRI_CAN_UPGRADE);
  Messenger::Broadcast(EventType::REFRESH_MAINUI_ATTRI_AND_MONEY);
}

void GameConfigMgr::SelfMoney(int value) {
  if (!progress_.SelfMoney(value)) return;  // ignored, and nothing is broadcast
  Messenger::Broadcast(EventType::CHECK_MAINUI_ATTRI_CAN_UPGRADE);
  Messenger::Broadcast(EventType::MAINUI_SHOW_MONEY);
}

void GameConfigMgr::SetCurrPowerPer(float per) {
  fight_.SelfCurrPowerPer(per);
  Messenger::Broadcast(EventType::REFRESH_MAINUI_POWER_VALUE);
}

// ---------------------------------------------------------------- Advance

void GameConfigMgr::UpdateBossIdx() {
  const int level = GameLevel();
  if (level < 10 || level >= ProgressStore::kMaxLevel) return;  // at the top nothing advances
  Log::Info("UpdateBossIdx.GameLevel=" + Text(level));
  Log::Info("UpdateBossIdx.idx=" + Text(level % 10));
  if (!Formulas::IsBossLevel(level)) return;
  CurrBossIdx(CurrBossIdx() + 1);
  if (CurrBossIdx() > tables_.BossCount()) CurrBossIdx(1);
  progress_.SaveBossIdx();
  Messenger::Broadcast(EventType::REFRESH_MAINUI_BOSS);
  Log::Info("UpdateBossIdx.CurrBossIdx=" + Text(CurrBossIdx()));
}

void GameConfigMgr::UpdateGameLv() {
  if (GameLevel() >= ProgressStore::kMaxLevel) return;  // the last level the tables serve
  GameLevel(GameLevel() + 1);
  // A boss guards the new level: it fights with the opponents' power as it
  // stands (plus its own bonus), so that power is raised only for regular levels.
  if (!Formulas::IsBossLevel(GameLevel())) UpdateEnemyPowerValue();
}

// ---------------------------------------------------------------- Formulas

int GameConfigMgr::DrawPowerGain(const Tuning& t) { return engine::Random::Between(t.power_up_min, t.power_up_max); }

int GameConfigMgr::GetSelfTiLiValue() const {
  // Worked out from the level on each call and not stored, unlike the power, which is a saved
  // value raised by random gains.
  const int selfTili = Formulas::SelfTiLi(Tuned(), SelfTiLiLevel());
  Log::Info("GetSelfTiLiValue.selfTili=" + Text(selfTili));
  return selfTili;
}

int GameConfigMgr::GetEnemyTiLiValue() const {
  const int enemyTili = Formulas::EnemyTiLi(Tuned(), GameLevel());
  if (GameLevel() != 1) Log::Info("GetEnemyTiLiValue.enemyTili=" + Text(enemyTili));
  return enemyTili;
}

int GameConfigMgr::GetBossTili() const {
  GetEnemyTiLiValue();  // its log line is part of the boss's
  return Formulas::BossTiLi(Tuned(), GameLevel());
}

int GameConfigMgr::GetSelfPowerValue() const {
  const int selfPower = Formulas::SelfPowerForBlow(SelfPowerValue(), SelfCurrPowerPer());
  Log::Info({"selfPower=", LogNumber(selfPower), ",SelfCurrPowerPer=", Text(SelfCurrPowerPer())});
  return selfPower;
}

void GameConfigMgr::LoadSelfPowerValue() {
  SelfPowerValue(Stored(ProgressStore::kSelfPowerValue, Tuned().power, &ProgressStore::IsPower));
}

void GameConfigMgr::UpdateSelfPowerValue() {
  if (!tables_.HasTuning()) return;  // during Init, before the tuning is loaded
  const int gain = DrawPowerGain(Tuned());
  Log::Info("GetSelfPowerValue.selfPower=" + Text(Formulas::Add(SelfPowerValue(), gain)));
  const int raised = Formulas::RaisedSelfPower(SelfPowerValue(), gain, SelfCurrPowerPer());
  Log::Info("UpdateSelfPowerValue SelfCurrPowerPer =" + Text(raised) + ",powerUp=" + Text(gain));
  SelfPowerValue(std::min(raised, ProgressStore::kMaxPower));
}

int GameConfigMgr::GetEnemyPowerValue() const {
  Log::Info({"enemyPower.EnemyPowerValue=", LogNumber(EnemyPowerValue())});
  return EnemyPowerValue();
}

void GameConfigMgr::LoadEnemyPowerValue() {
  EnemyPowerValue(Stored(ProgressStore::kEnemyPowerValue, Tuned().power, &ProgressStore::IsPower));
}

void GameConfigMgr::UpdateEnemyPowerValue() {
  const Tuning& t = Tuned();
  const int enemyPower = Formulas::RaisedEnemyPower(t, EnemyPowerValue(), DrawPowerGain(t));
  Log::Info("GetEnemyPowerValue.enemyPower=" + Text(enemyPower));
  EnemyPowerValue(std::min(enemyPower, ProgressStore::kMaxPower));
}

int GameConfigMgr::GetBossPower() const {
  const int bossPower = Formulas::BossPower(Tuned(), GetEnemyPowerValue());
  Log::Info({"GetBossPower.bossPower=", LogNumber(bossPower)});
  return bossPower;
}

int GameConfigMgr::GetEnemyCurrDamage(float per) {
  Log::Info({"EnemyWeakenVal=", Text(EnemyWeakenVal())});
  if (fight_.UseUpWeaken()) return 0;
  const float threshold = Formulas::StrongBlowThreshold(Tuned(), GameLevel());
  // A strong blow takes 80–100 % of the power, an ordinary one 60–78 %.
  const int percent = per < threshold ? engine::Random::Range(80, 101) : engine::Random::Range(60, 79);
  const int power = Formulas::IsBossLevel(GameLevel()) ? GetBossPower() : GetEnemyPowerValue();
  Log::Info({"per=", Text(per), ",_val=", Text(threshold)});
  return Formulas::EnemyBlowDamage(percent, power);
}

bool GameConfigMgr::EnemyAudioYouXiu(float per) const {
  // Same comparison as in GetEnemyCurrDamage; change both together, or this answer will no longer
  // match the strength of the blow. It leaves a pending weaken untouched.
  return per < Formulas::StrongBlowThreshold(Tuned(), GameLevel());
}

int GameConfigMgr::GetWinRewardMoney() const {
  const Tuning& t = Tuned();
  // Only computes the amount; the player's money is not changed here, which is why GetKongTouMoney
  // can call this method just for its log lines.
  const int winMoney = Formulas::WinReward(t, GameLevel());
  // The attribute levels are logged for the designers; they do not enter the reward.
  Log::Info("GetWinRewardMoney.力量等级=" + Text(SelfPowerLevel()));
  Log::Info("GetWinRewardMoney.体力等级=" + Text(SelfTiLiLevel()));
  Log::Info("GetWinRewardMoney.消耗权重=" + Text(t.money_up));
  Log::Info("GetWinRewardMoney.基础金币获得=" + Text(t.needmoney));
  Log::Info("GetWinRewardMoney.关卡胜利奖励权重=" + Text(t.win_money_up));
  Log::Info("GetWinRewardMoney.获胜最终金币获得=" + Text(winMoney));
  return winMoney;
}

int GameConfigMgr::GetLostRewardMoney() const {
  const Tuning& t = Tuned();
  const int lostMoney = Formulas::LostReward(t, GameLevel());
  Log::Info("GetWinRewardMoney.关卡胜利奖励权重=" + Text(t.lost_money_up));
  Log::Info("GetWinRewardMoney.失败最终金币获得=" + Text(lostMoney));
  return lostMoney;
}

int GameConfigMgr::GetKongTouMoney() const {
  const Tuning& t = Tuned();
  GetWinRewardMoney();  // its log lines come with the airdrop's
  const int ktMoney = Formulas::KongTouReward(t, GameLevel());
  Log::Info("GetKongTouMoney.ktMoney=" + Text(ktMoney));
  return ktMoney;
}

// Both upgrades share one cost formula and differ only in the level passed in, so equal levels
// cost the same.
int GameConfigMgr::UpgradeTiLiNeedMoney() const { return Formulas::UpgradeCost(Tuned(), SelfTiLiLevel()); }

int GameConfigMgr::UpgradePowerNeedMoney() const { return Formulas::UpgradeCost(Tuned(), SelfPowerLevel()); }

float GameConfigMgr::GetCurrPandDingTime() const { return Formulas::SweepSeconds(Tuned(), GameLevel()); }

// ---------------------------------------------------------------- Dump

nlohmann::json GameConfigMgr::DumpProgress() const { return progress_.Dump(); }

}  // namespace game
