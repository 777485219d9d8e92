/*
 * Plays fights by itself by looking at the UI tree and the fight's state once a frame and queueing
 * taps on the nodes it finds. On each Render stage Tick first lets Observe update the fight's
 * record, then checks whether to stop, and then offers the frame to the advert, the gauge and the
 * other screens in that order. A pause after each queued tap spaces out the taps, except on the
 * gauge, where the exact frame matters. Node lookups are cached against the tree's version, so a
 * pointer is used only while the tree is unchanged. Finished fights go to a callback, and taps to
 * an optional recorder.
 */
#include "app/AutoPlayer.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/SessionRecorder.h"
#include "app/UiNodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/battle/DamageCalculation.h"
#include "game/data/Formulas.h"
#include "game/data/GameConfigMgr.h"
#include "game/ui/main/MainUiPanel.h"
#include "host/AdHost.h"

namespace app {
namespace {

using game::GameStatus;

// Paths are matched below the UI root. One that matches no shown node gives no error: the bot just
// passes over it, so a renamed node shows up as a tap that is no longer made.
constexpr const char* kGauge = "mainuiPanel/power/powerTouch";
constexpr const char* kStart = "mainuiPanel/toBattleTouch";
constexpr const char* kTiliUpgrade = "mainuiPanel/attrRoot/bottonGroup/bottomLeftGroup";
constexpr const char* kPowerUpgrade = "mainuiPanel/attrRoot/bottonGroup/bottomRightGroup";
constexpr int kMaxUpgradesPerLobby = 50;
constexpr const char* kGift = "mainuiPanel/libaoRoot/libao";
constexpr const char* kBoost = "mainuiPanel/freeUpRoot";
constexpr const char* kWeaken = "mainuiPanel/weakenRoot";
// A player's pause between two taps, in frames: the screens' own
// transitions finish meanwhile.
constexpr int kTapPause = 12;

}  // namespace

engine::GameObject* ShownNodes::Find(const char* path) {
  // Any change of the tree may have hidden or destroyed a cached node, so the whole cache is
  // dropped before a pointer from it can be handed out.
  if (version_ != engine::GameObject::TreeVersion()) {
    found_.clear();
    version_ = engine::GameObject::TreeVersion();
  }
  for (const Entry& entry : found_) {
    if (entry.path == path) return entry.node;
  }
  std::string why;
  engine::GameObject* node = FindActiveNode(path, why);
  // Misses are stored too, as nullptr, so asking for an absent panel costs one tree search per
  // version and not one per frame.
  found_.push_back({path, node});
  return node;
}

std::string FightCsvHeader() {
  return "fight,level,boss,won,player_turns,damage_dealt,damage_taken,coins_before,coins_after,tili_level,"
         "power_level,revived,boosted,weakened";
}

std::string FightCsvRow(const FightRecord& r) {
  // The order must match FightCsvHeader column for column, 14 in each. The int casts write flags
  // as 0 or 1, where fmt would print a bool as true or false.
  return fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{}", r.fight, r.level, int(r.boss), int(r.won),
                     r.playerTurns, r.damageDealt, r.damageTaken, r.coinsBefore, r.coinsAfter, r.tiliLevel,
                     r.powerLevel, int(r.revived), int(r.boosted), int(r.weakened));
}

// The generator reads its seed from options_, which is declared before it and so already holds the
// moved options. Counting progress from the current frame keeps frames that passed before the bot
// existed out of its time limit.
AutoPlayer::AutoPlayer(AutoPlayOptions options) : options_(std::move(options)), random_(options_.seed) {
  frame_ = lastProgressFrame_ = engine::Time::frameCount();
  if (options_.recorder) options_.recorder->Begin(frame_);
}

void AutoPlayer::Step(engine::FrameStage stage) {
  if (stage == engine::FrameStage::Render && !finished_) Tick();
}

std::string AutoPlayer::Summary() const {
  return fmt::format("fights {}, wins {}, level {}, coins {}", fightsDone_, wins_,
                     game::GameConfigMgr::getInstance().GameLevel(), game::GameConfigMgr::getInstance().SelfMoney());
}

void AutoPlayer::Tick() {
  frame_ = engine::Time::frameCount();
  // Comes before the checks below, so a fight that ends on this frame is counted before the bot
  // decides whether it is done or stuck.
  Observe();
  if (fightsDone_ >= options_.fights) {
    finished_ = true;
    if (options_.recorder) options_.recorder->End(frame_);
    engine::Application::Current().Quit(0);
    return;
  }
  // With the limit at 36000 frames the bot gives up on the 36001st frame after the last finished
  // fight, and the message says 600 s. Exit code 1 tells this from a completed run, which quits
  // with 0.
  if (frame_ - lastProgressFrame_ > kStuckFrames) {
    finished_ = true;
    stuck_ = fmt::format("no fight finished in {} s of play (fight {})", kStuckFrames / 60, fightsDone_ + 1);
    engine::Application::Current().Quit(1);
    return;
  }
  if (frame_ <= lastActionFrame_) return;
  // Both run before the pause is tested: an advert must block whatever lies under it, and the
  // gauge has to be hit on its chosen frame even if the last tap was a moment ago.
  if (AnswerAdvert() || PlayGauge()) return;
  if (frame_ < nextTapFrame_) return;
  TapFirstShown();
}

// Follows the fight: its start, the blows both ways, its end.
void AutoPlayer::Observe() {
  auto& battle = game::DamageCalculation::getInstance();
  auto& progress = game::GameConfigMgr::getInstance();
  const GameStatus status = battle.gameStatus();
  if (!inFight_ && status != GameStatus::ready) {
    inFight_ = true;
    current_ = FightRecord{};
    current_.fight = fightsDone_ + 1;
    current_.level = progress.GameLevel();
    current_.boss = game::Formulas::IsBossLevel(current_.level);
    current_.coinsBefore = progress.SelfMoney();
    current_.tiliLevel = progress.SelfTiLiLevel();
    current_.powerLevel = progress.SelfPowerLevel();
    // The starting bars are the baseline for the drops counted below; without them the first frame
    // would be compared with the previous fight's values.
    lastEnemyHp_ = std::max(0, battle.EnemyLastHp());
    lastSelfHp_ = std::max(0, battle.SelfLastHp());
    askedRevive_ = false;
  }
  if (!inFight_) return;
  // Only drops count, down to an empty bar: a revive fills the bar again,
  // and a blow beyond the last hit point deals no more.
  const int enemyHp = std::max(0, battle.EnemyLastHp()), selfHp = std::max(0, battle.SelfLastHp());
  // A bar going 100, 30, -20 counts 70 and then 30, so 100 in all. A rise adds nothing but becomes
  // the new level to measure from.
  if (enemyHp < lastEnemyHp_) current_.damageDealt += lastEnemyHp_ - enemyHp;
  if (selfHp < lastSelfHp_) current_.damageTaken += lastSelfHp_ - selfHp;
  lastEnemyHp_ = enemyHp;
  lastSelfHp_ = selfHp;
  // Sampled on each frame of the end state and kept from there, so the result does not depend on
  // the hit points once the status is back to ready. A fight that returns to ready without an end
  // state being seen stays a loss.
  if (status == GameStatus::end) current_.won = battle.EnemyLastHp() <= 0;
  if (status == GameStatus::ready) FinishFight();
}

void AutoPlayer::FinishFight() {
  inFight_ = false;
  current_.coinsAfter = game::GameConfigMgr::getInstance().SelfMoney();
  ++fightsDone_;
  if (current_.won) ++wins_;
  // Finishing a fight is the only thing that restarts the time limit; taps and upgrades do not.
  lastProgressFrame_ = frame_;
  upgradesStopped_ = false;
  upgradeSum_ = -1;
  if (options_.onFight) options_.onFight(current_);
}

// A video or interstitial on screen: the bot watches rewarded videos to
// their end (it only asks for them when it takes videos) and closes the rest.
bool AutoPlayer::AnswerAdvert() {
  host::AdHost* ads = host::AdHost::Current();
  if (!ads || !ads->Showing()) return false;
  // Returning true while waiting keeps the rest of Tick from tapping the screens behind the
  // advert.
  if (frame_ < nextTapFrame_) return true;
  const bool reward = ads->ShowingKind() == "video";
  if (reward) {
    ads->Reward();
    // The revive offer is marked before its button is tapped, which lets a video that follows be
    // credited to it.
    if (askedRevive_) current_.revived = true;
  } else {
    ads->Close();
  }
  if (options_.recorder) options_.recorder->Host(frame_, reward);
  lastActionFrame_ = frame_;
  nextTapFrame_ = frame_ + kTapPause;
  return true;
}

game::MainUiPanel* AutoPlayer::ShownMainScreen() {
  // The component pointer is tied to the tree's version like the node cache, and a missing screen
  // is remembered as nullptr until the tree changes.
  if (screenVersion_ != engine::GameObject::TreeVersion()) {
    engine::GameObject* main = Shown("mainuiPanel");
    screen_ = main ? main->GetComponent<game::MainUiPanel>() : nullptr;
    screenVersion_ = engine::GameObject::TreeVersion();
  }
  return screen_;
}

// On a player's turn: taps the gauge on the frame the skill's aim picks.
bool AutoPlayer::PlayGauge() {
  game::MainUiPanel* screen = ShownMainScreen();
  engine::GameObject* area = Shown(kGauge);
  const bool swinging = screen && screen->IsSwinging() && area;
  if (!swinging) {
    swinging_ = false;
    return false;
  }
  // The aim is drawn once, on the first frame of a swing; drawing on each frame would shift the
  // target and use up random numbers. For the random skill, a swing first seen at frame 1000 with
  // a delay of 25 is tapped at frame 1025.
  if (!swinging_) {
    swinging_ = true;
    tappedThisSwing_ = false;
    aim_.reset();
    tapOnFrame_ = -1;
    if (options_.skill == BotSkill::random) {
      tapOnFrame_ = frame_ + RandomTapDelay(game::GameConfigMgr::getInstance().GetCurrPandDingTime(), random_);
    } else {
      aimAngle_ = DrawAimAngle(options_.skill, random_);
      aim_.emplace(aimAngle_);
    }
  }
  // True means the swing still owns the frame, tapped or not, so no other button is pressed until
  // the pointer stops.
  if (tappedThisSwing_) return true;
  const float angle = screen->currAngle();
  const bool now = aim_ ? aim_->TapNow(angle) : frame_ >= tapOnFrame_;
  if (!now) return true;
  if (options_.recorder) {
    options_.recorder->Comment(fmt::format("gauge at {:.2f} degrees (aimed at {:.2f})", angle,
                                           aim_ ? aimAngle_ : angle));
  }
  TapNode(*area, kGauge);
  tappedThisSwing_ = true;
  ++current_.playerTurns;
  return true;
}

// The first thing a player would tap on the screen as it stands.
bool AutoPlayer::TapFirstShown() {
  // The tutorial: each step has one place to tap; the upgrade step's is the
  // stamina button under it.
  if (Shown("PlayerGuidePanel")) {
    if (TapIfShown("PlayerGuidePanel/djpmTarget") || TapIfShown("PlayerGuidePanel/target") ||
        TapIfShown("PlayerGuidePanel/bossClick") || TapIfShown(kTiliUpgrade)) {
      if (inFight_) ++current_.playerTurns;  // a guided blow
      return true;
    }
    return false;
  }
  if (TapIfShown("ZanfoDailyPanel/letMe")) return true;
  if (Shown("KeepFightingPanel")) {
    if (options_.takeVideos && !askedRevive_) {
      // Set before the tap, so the video is asked for at most once a fight; if the panel is still
      // there at the next tap, it is closed.
      askedRevive_ = true;
      if (TapIfShown("KeepFightingPanel/card/btnShowGuangGao")) return true;
    }
    return TapIfShown("KeepFightingPanel/card/btnClose");
  }
  if (Shown("KongTouJiangLiPanel")) {
    if (options_.takeVideos && TapIfShown("KongTouJiangLiPanel/card/btnGetJL")) return true;
    return TapIfShown("KongTouJiangLiPanel/card/btnClose");
  }
  if (Shown("HuiHeEndPanel")) return TapIfShown("HuiHeEndPanel/noThanks") || TapIfShown("HuiHeEndPanel/btnGetReward");
  if (inFight_) {
    if (!options_.takeVideos) return false;
    // The assignment also supplies the return value, true. The flag limits each of these two
    // videos to one tap a fight.
    if (!current_.boosted && TapIfShown(kBoost)) return current_.boosted = true;
    if (!current_.weakened && TapIfShown(kWeaken)) return current_.weakened = true;
    return false;
  }
  return TapLobby();
}

// Between fights: upgrades while affordable, the gift, then the next fight.
bool AutoPlayer::TapLobby() {
  auto& battle = game::DamageCalculation::getInstance();
  if (battle.gameStatus() != GameStatus::ready || !Shown(kStart)) return false;
  auto& progress = game::GameConfigMgr::getInstance();
  const long long levels = static_cast<long long>(progress.SelfTiLiLevel()) + progress.SelfPowerLevel();
  // The sum was taken just before the last upgrade tap. With levels 3 and 4 it holds 7: finding 8
  // now means the tap bought a level, finding 7 means it did not, and upgrades stop until a fight
  // has finished.
  if (upgradeSum_ == levels) upgradesStopped_ = true;  // the last tap bought nothing
  // A fortune of coins would otherwise buy levels for ever before the next fight.
  if (upgradesThisLobby_ >= kMaxUpgradesPerLobby) upgradesStopped_ = true;
  if (!upgradesStopped_) {
    const int tili = progress.UpgradeTiLiNeedMoney(), power = progress.UpgradePowerNeedMoney();
    // The cheaper first, so both keep pace.
    const char* first = tili <= power ? kTiliUpgrade : kPowerUpgrade;
    const char* second = tili <= power ? kPowerUpgrade : kTiliUpgrade;
    const int firstCost = std::min(tili, power), secondCost = std::max(tili, power);
    // With costs 30 and 50 and 40 coins only the cheaper button is tapped. The dearer one gets its
    // turn when the cheaper is not shown and the coins cover it.
    if ((progress.SelfMoney() >= firstCost && TapIfShown(first)) ||
        (progress.SelfMoney() >= secondCost && TapIfShown(second))) {
      upgradeSum_ = levels;
      ++upgradesThisLobby_;
      return true;
    }
  }
  upgradeSum_ = -1;
  if (TapIfShown(kGift)) return true;
  // Counts start taps rather than finished fights, so once the last start has been tapped the
  // button is left alone even if the status still reads ready.
  if (fightsStarted_ >= options_.fights) return false;
  if (!TapIfShown(kStart)) return false;
  ++fightsStarted_;
  upgradesThisLobby_ = 0;
  return true;
}

bool AutoPlayer::TapIfShown(const char* path) {
  engine::GameObject* node = Shown(path);
  if (!node) return false;
  TapNode(*node, path);
  return true;
}

void AutoPlayer::TapNode(engine::GameObject& node, const char* path) {
  // A tap that could not be queued is neither recorded nor followed by a pause, so the recording
  // holds only queued taps and the bot may try again on the next frame.
  if (!QueueTapAtCentre(node)) return;
  if (options_.recorder) options_.recorder->Tap(frame_, path);
  lastActionFrame_ = frame_;
  nextTapFrame_ = frame_ + kTapPause;
}

}  // namespace app
