#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/BotSkill.h"
#include "app/GaugeCommand.h"
#include "engine/core/Application.h"

namespace app {

class SessionRecorder;

// One fight as the bot played it, from the start tap to the lobby after it.
struct FightRecord {
  int fight = 0;  // from 1
  int level = 0;
  bool boss = false;
  bool won = false;
  int playerTurns = 0;  // blows the player struck
  int damageDealt = 0;
  int damageTaken = 0;
  int coinsBefore = 0;
  int coinsAfter = 0;
  int tiliLevel = 0;  // at the fight's start
  int powerLevel = 0;
  bool revived = false;
  bool boosted = false;
  bool weakened = false;
};

// The CSV header of FightRecord rows, and one row.
std::string FightCsvHeader();
std::string FightCsvRow(const FightRecord& record);

struct AutoPlayOptions {
  int fights = 1;
  BotSkill skill = BotSkill::perfect;
  std::uint32_t seed = 0;    // the bot's own draws (its aim)
  bool takeVideos = false;   // revive, boost, weaken and airdrop videos taken
  SessionRecorder* recorder = nullptr;  // optional; outlives the bot
  std::function<void(const FightRecord&)> onFight;  // after each fight
};

// Nodes below the UI root by path, each found once per change of the tree
// (a node added, removed, renamed, shown or hidden) instead of every frame.
class ShownNodes {
 public:
  // The node at `path` below the UI root when it is shown (active in
  // hierarchy), as FindActiveNode gives it; nullptr otherwise.
  engine::GameObject* Find(std::string_view path);

 private:
  struct Entry {
    std::string path;
    engine::GameObject* node;  // valid while the tree stays at version_
  };
  std::uint64_t version_ = ~std::uint64_t{0};
  std::vector<Entry> found_;
};

// A bot that plays through the same taps a player makes: the start button,
// the gauge at an angle its skill draws, the tutorial steps, the intro, the
// result panel's plain collect, the revive offer (declined unless it takes
// videos), upgrades whenever affordable, the gift. It looks at the game at
// the end of each frame (the Render stage, when the frame's state is
// settled, as a script sees it before the next frame) and taps at most once
// a frame; after the last fight it quits the application.
class AutoPlayer : public engine::EngineSystem {
 public:
  // Game time without a finished fight after which the bot gives up.
  static constexpr int kStuckFrames = 60 * 600;

  explicit AutoPlayer(AutoPlayOptions options);
  void Step(engine::FrameStage stage) override;

  int fightsDone() const { return fightsDone_; }
  int wins() const { return wins_; }
  // Non-empty when the bot gave up: what it was waiting for.
  const std::string& stuck() const { return stuck_; }
  // "fights N, wins W, level L, coins C".
  std::string Summary() const;

 private:
  void Tick();
  void Observe();
  void FinishFight();
  bool AnswerAdvert();
  bool PlayGauge();
  bool TapFirstShown();
  bool TapLobby();
  engine::GameObject* Shown(std::string_view path) { return shown_.Find(path); }
  bool TapIfShown(std::string_view path);
  void TapNode(engine::GameObject& node, std::string_view path);

  AutoPlayOptions options_;
  ShownNodes shown_;
  std::mt19937 random_;
  int frame_ = 0;
  int lastActionFrame_ = -1;
  int nextTapFrame_ = 0;
  int lastProgressFrame_ = 0;

  // The swing being aimed at.
  bool swinging_ = false;
  bool tappedThisSwing_ = false;
  std::optional<GaugeAim> aim_;
  int tapOnFrame_ = -1;  // random skill: the frame to tap on
  float aimAngle_ = 0.0f;

  // The fight in progress.
  bool inFight_ = false;
  FightRecord current_;
  int lastEnemyHp_ = 0;
  int lastSelfHp_ = 0;
  bool askedRevive_ = false;
  long long upgradeSum_ = -1;     // tili + power level when the last upgrade was tapped
  bool upgradesStopped_ = false;  // a tap bought nothing: no more until the next lobby
  int upgradesThisLobby_ = 0;     // levels tapped for since the last fight

  int fightsStarted_ = 0;
  int fightsDone_ = 0;
  int wins_ = 0;
  bool finished_ = false;
  std::string stuck_;
};

}  // namespace app
