/*
 * Holds the player's progress in memory and mirrors it to the preferences. Most setters check the
 * value, store it and then write its key, so a rejected value changes neither. The boss index
 * takes two steps: its setter changes memory, and SaveBossIdx writes the key.
 */
#include "game/data/ProgressStore.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

namespace game {

using engine::Log;
using engine::Prefs;

void ProgressStore::GameLevel(int value) {
  // Level 0 or 1000001 returns here, before the field, the key or the log is touched.
  if (!IsLevel(value)) return;
  _gameLevel = value;
  Prefs::SetInt(kGameLevel, value);
  Log::Info("game_level=" + std::to_string(value));
}

void ProgressStore::SelfTiLiLevel(int value) {
  if (!IsLevel(value)) return;
  _selfTiLiLevel = value;
  Prefs::SetInt(kSelfTiLiLevel, value);
  Log::Info("self_tililevel=" + std::to_string(value));
}

void ProgressStore::SelfPowerLevel(int value) {
  if (!IsLevel(value)) return;
  _selfPowerLevel = value;
  Prefs::SetInt(kSelfPowerLevel, value);
  Log::Info("self_powerlevel=" + std::to_string(value));
}

void ProgressStore::SelfPowerValue(int value) {
  if (!IsPower(value)) return;
  _selfPowerValue = value;
  Prefs::SetInt(kSelfPowerValue, value);
}

void ProgressStore::EnemyPowerValue(int value) {
  if (!IsPower(value)) return;
  _enemyPowerValue = value;
  Prefs::SetInt(kEnemyPowerValue, value);
}

void ProgressStore::CurrBossIdx(int value) {
  if (value <= 0) return;
  _currBossIdx = value;
  Log::Info("_currBossIdx=" + std::to_string(value));
}

// Writes whatever index is in memory, so CurrBossIdx(value) has to come first; if that call
// ignored its value, the previous index is written again.
void ProgressStore::SaveBossIdx() { Prefs::SetInt(kCurrBossIdx, _currBossIdx); }

bool ProgressStore::SelfMoney(int value) {
  // No upper check is needed, because an int cannot exceed kMaxMoney.
  if (value < 0) return false;
  _money = value;
  Prefs::SetInt(kSelfMoney, value);
  return true;
}

void ProgressStore::SelfExp(int value) {
  if (value < 0) return;
  _exp = value;
  Prefs::SetInt(kSelfExp, value);
}

void ProgressStore::IsFirstPlay(bool value) {
  // Passing true keeps first play on in memory, but the key now exists, so the next
  // LoadIsFirstPlay turns it off.
  _isFirstPlay = value;
  // Presence is what counts: any stored value means "no longer first play".
  Prefs::SetInt(kIsFirstPlay, 1);
}

void ProgressStore::LoadIsFirstPlay() { _isFirstPlay = !Prefs::HasKey(kIsFirstPlay); }

void ProgressStore::SetGameHistory(const std::string& his) {
  _history = his;
  Prefs::SetString(kGameHistory, his);
}

// A missing key empties the text, so a history already in memory is replaced, not kept.
void ProgressStore::LoadHistory() { _history = Prefs::HasKey(kGameHistory) ? Prefs::GetString(kGameHistory, "") : ""; }

nlohmann::json ProgressStore::Dump() const {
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
