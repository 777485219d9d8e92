#pragma once

#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>

namespace game {

// The player's saved progress: level, attribute levels, stored power values,
// boss index, coins, experience, first-play flag and the history of beaten
// opponents. A setter writes its preference key as it stores the value, so a
// killed game loses nothing; guarded setters ignore values out of range
// silently and leave the key as it was. It broadcasts nothing: GameConfigMgr
// tells the screens what changed. Main thread only.
class ProgressStore {
 public:
  // The preference keys of the progress; an absent key means the initial value.
  static constexpr const char* kGameLevel = "game_level";
  static constexpr const char* kSelfTiLiLevel = "self_tililevel";
  static constexpr const char* kSelfPowerLevel = "self_powerlevel";
  static constexpr const char* kSelfPowerValue = "self_power_value";    // absent: the tuning's power
  static constexpr const char* kEnemyPowerValue = "enemy_power_value";  // absent: the tuning's power
  static constexpr const char* kCurrBossIdx = "curr_boss_idx";
  static constexpr const char* kSelfMoney = "self_money";
  static constexpr const char* kSelfExp = "self_exp";
  static constexpr const char* kIsFirstPlay = "is_first_play";  // presence only
  static constexpr const char* kGameHistory = "game_history";

  // The tops of the stored numbers, the highest values the tables and
  // formulas serve; setters ignore values beyond them like any value out of
  // range. Levels (the game's, stamina's and power's) stop at a million, as
  // far as the tuning command prints the tables: every hit point, price and
  // reward there stays exact in single precision and far inside an int, and
  // so does every result-track slot around it. Stored power stops at 2^24,
  // the last whole number single precision holds exactly, so a boosted blow
  // (1.5 times) stays inside an int as well. Coins and the coins owed stop at
  // the int's top: every sum of them saturates there.
  static constexpr int kMaxLevel = 1'000'000;
  static constexpr int kMaxPower = 1 << 24;
  static constexpr int kMaxMoney = std::numeric_limits<int>::max();

  // Current level, 1 to kMaxLevel; ignores others; logs "game_level=".
  int GameLevel() const { return _gameLevel; }
  void GameLevel(int value);
  // Stamina level, 1 to kMaxLevel; ignores others; logs "self_tililevel=".
  int SelfTiLiLevel() const { return _selfTiLiLevel; }
  void SelfTiLiLevel(int value);
  // Power level, 1 to kMaxLevel; ignores others; logs "self_powerlevel=".
  int SelfPowerLevel() const { return _selfPowerLevel; }
  void SelfPowerLevel(int value);
  // Whether `value` is a level, and a stored power.
  static bool IsLevel(int value) { return value >= 1 && value <= kMaxLevel; }
  static bool IsPower(int value) { return value >= 1 && value <= kMaxPower; }
  // The player's and the opponents' stored power, 1 to kMaxPower; ignore others.
  int SelfPowerValue() const { return _selfPowerValue; }
  void SelfPowerValue(int value);
  int EnemyPowerValue() const { return _enemyPowerValue; }
  void EnemyPowerValue(int value);
  // Which boss (from 1) guards the next boss level; ignores 0 or less; logs
  // "_currBossIdx=". Not written: SaveBossIdx does that once it advanced.
  int CurrBossIdx() const { return _currBossIdx; }
  void CurrBossIdx(int value);
  void SaveBossIdx();
  // Coins; ignores negatives, and then answers false.
  int SelfMoney() const { return _money; }
  bool SelfMoney(int value);
  // Experience; ignores negatives.
  int SelfExp() const { return _exp; }
  void SelfExp(int value);
  // True until the first-play guide is done. The key's presence is what
  // counts, so setting it stores 1 whatever the value.
  bool IsFirstPlay() const { return _isFirstPlay; }
  void IsFirstPlay(bool value);
  // Reads first play back from the key's absence, writing nothing.
  void LoadIsFirstPlay();
  // The history text (empty: none); the setter only stores.
  const std::string& GetHistory() const { return _history; }
  void GetHistory(std::string value) { _history = std::move(value); }
  // Stores the history text and writes it.
  void SetGameHistory(const std::string& his);
  // Reads the history text back, writing nothing.
  void LoadHistory();

  // level, money, tiliLevel, powerLevel, selfPowerValue, enemyPowerValue,
  // bossIdx, firstPlay.
  nlohmann::json Dump() const;

 private:
  int _gameLevel = 1;
  int _selfTiLiLevel = 1;
  int _selfPowerLevel = 1;
  int _selfPowerValue = 1;
  int _enemyPowerValue = 1;
  int _currBossIdx = 1;
  int _money = 0;
  int _exp = 0;
  bool _isFirstPlay = true;
  std::string _history;
};

}  // namespace game
