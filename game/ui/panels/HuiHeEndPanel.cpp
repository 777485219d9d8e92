/*
 * Shows the result of a finished fight and pays out its coins. Awake takes the result from the
 * referee, has it recorded, and only then fills the widgets, because the Show methods work from
 * the fields set at its start. The player leaves through Collect: with factor 1 from the no-thanks
 * text, or with factor 2 from the reward button, which pays only after the doubling event has
 * arrived. The flags doubled_ and collected_ keep a reward from being doubled or paid a second
 * time.
 */
#include "game/ui/panels/HuiHeEndPanel.h"

#include <algorithm>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/DamageCalculation.h"
#include "game/data/FightOutcome.h"
#include "game/data/Formulas.h"
#include "game/data/GameConfigMgr.h"
#include "game/data/OwedCoins.h"
#include "game/sdk/VideoRequest.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "game/shell/AudioMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/Util.h"
#include "game/shell/WidgetIndex.h"
#include "game/ui/panels/LanguageText.h"

namespace game {

using config::GameHistory;
using engine::Log;
using messenger::EventType;
using messenger::Messenger;
using util::Util;

namespace {

constexpr int kWonFight = 1;
constexpr int kLostFight = 0;

GameConfigMgr& Progress() { return GameConfigMgr::getInstance(); }
DamageCalculation& Referee() { return DamageCalculation::getInstance(); }
ZanfoAndroidSdkMgr& Sdk() { return ZanfoAndroidSdkMgr::getInstance(); }

// A missing or empty sprite name leaves the picture as it is, so ShowHead can pass track slots
// without a head straight through.
void SetHead(const engine::Ref<engine::Image>& image, const std::optional<std::string>& sprite) {
  if (image && sprite && !sprite->empty()) Util::SetSprite(*image, *sprite, "head");
}

void SetIcon(const engine::Ref<engine::Image>& image, const std::string& sprite) {
  if (image) Util::SetSprite(*image, sprite, "icon");
}

// Language record `id` of the current language with "{0}" replaced by `value`.
std::string Formatted(const std::string& id, int value) {
  // Without a language record the text is the bare slot, so the number still appears: value 7
  // gives "7". Only the first slot in a text is replaced.
  std::string text = CurrentLanguageText(id).value_or("{0}");
  const std::string slot = "{0}";
  if (const auto at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), std::to_string(value));
  return text;
}

}  // namespace

void HuiHeEndPanel::Load(const engine::Fields& fields) {
  const WidgetIndex w(gameObject(), fields.Where(), WidgetIndex::OnError::kThrow);
  btnGetReward = w.Get<engine::Button>("btnGetReward");
  btnDoubleGet = w.Get<engine::Button>("btnDoubleGet");
  imgGetReward = w.Get<engine::Image>("imgGetReward");
  imgDoubleGet = w.Get<engine::Image>("imgDoubleGet");
  shouyiTxt = w.Get<engine::Text>("shouyiTxt");
  noThanks = w.Get<engine::Text>("noThanks");
  money = w.Get<engine::Text>("money");
  bossName = w.Get<engine::Text>("bossName");
  // In each of these pairs entry 0 belongs to a win and entry 1 to a loss. ShowWinImg and
  // SpinLight rely on that order and index without checking sizes.
  winImgs = w.Components<engine::Image>("winImgs", 2);
  huangGuans = w.Components<engine::Image>("huangGuans", 2);
  txtImg = w.Components<engine::Image>("txtImg", 2);
  winSlider = w.Node("winSlider");
  loseSlider = w.Node("loseSlider");
  // ShowSliderFace loops over the size of faces and uses the same index on the level and head
  // lists, so the track lists must all have kSlots entries.
  faces = w.Components<engine::Image>("faces", ResultTrack::kSlots);
  winFaces = w.Components<engine::Image>("winFaces", ResultTrack::kSlots);
  lvs = w.Components<engine::Text>("lvs", ResultTrack::kSlots);
  winLvs = w.Components<engine::Text>("winLvs", ResultTrack::kSlots);
  heads = w.Nodes("heads", ResultTrack::kSlots);
  winHeads = w.Nodes("winHeads", ResultTrack::kSlots);
  bigFaceNotShow = w.Get<engine::Image>("bigFaceNotShow");
  bigFaceShow = w.Get<engine::Image>("bigFaceShow");
  myMoneyIcon = w.Get<engine::Image>("myMoneyIcon");
}

void HuiHeEndPanel::Awake() {
  // Exactly 0 hit points is a loss. The rest of the panel goes by this field and does not ask the
  // referee again.
  won_ = Referee().SelfLastHp() > 0;
  level_ = Progress().GameLevel();
  // Set before CurrentOpponent, which branches on it.
  boss_ = Formulas::IsBossLevel(level_);
  // Looked up before the outcome is recorded, as the level is, so the panel describes the fight
  // just ended whatever Record changes in the progress.
  const Opponent opponent = CurrentOpponent();
  // Stored whole before anything is shown; the panel only shows it.
  const FightOutcome outcome = FightOutcome::Record(Progress(), won_, opponent.gray);
  currGetMoney_ = outcome.coins;
  if (Progress().CurrLanguageType() == LanguageType::en) ShowLanguage();
  ShowHead(opponent, outcome.history);
  ShowTracks();
  ShowMoney();
  ShowSliderFace();
  ShowBossName(opponent);
  ShowWinImg();
  SpinLight();
  AddListener();
  AudioMgr::getInstance().PlaySound(won_ ? "qunzhonghuanhu" : "shibai");
}

void HuiHeEndPanel::OnDestroy() { listener_.Reset(); }

HuiHeEndPanel::Opponent HuiHeEndPanel::CurrentOpponent() const {
  const GameConfigMgr& progress = Progress();
  if (boss_) {
    const auto& bosses = progress.BossConigs();
    // CurrBossIdx counts from 1 and the list from 0, so 1 reads bosses[0]. A value outside the
    // list, such as 0, which becomes -1, logs an error and falls through to the referee's current
    // enemy, so the panel still has an opponent to show.
    const int index = progress.CurrBossIdx() - 1;
    if (index >= 0 && index < static_cast<int>(bosses.size())) {
      const config::BossConfig& boss = bosses[static_cast<std::size_t>(index)];
      return {boss.bossFaceMedium, boss.bossFaceBig, boss.bossFaceGray, BossName(progress.CurrBossIdx())};
    }
    Log::Error("HuiHeEndPanel: no boss for CurrBossIdx=" + std::to_string(progress.CurrBossIdx()));
  }
  const config::GameScenesSourceConfig& enemy = Referee().CurrEnemy();
  const bool english = progress.CurrLanguageType() == LanguageType::en;
  return {enemy.head_medium, enemy.head_big, enemy.head_gray, english ? enemy.en_name : enemy.ch_name};
}

// Runs for English only. A text whose language record is missing keeps what the layout gave it.
void HuiHeEndPanel::ShowLanguage() {
  SetIcon(txtImg[0], "mainui_niyingle_en");
  SetIcon(txtImg[1], "mainui_nishule_en");
  SetIcon(imgGetReward, "mainui_lingqujiangli_btn_en");
  SetIcon(imgDoubleGet, "mainui_shuangbeishouyi_btn_en");
  SetIcon(myMoneyIcon, "mainui_jinbi_en");
  if (noThanks) {
    if (auto text = CurrentLanguageText("11")) noThanks->text(*text);
  }
  if (shouyiTxt) {
    if (auto text = CurrentLanguageText("8")) shouyiTxt->text(*text);
  }
}

void HuiHeEndPanel::ShowHead(const Opponent& opponent, const std::vector<GameHistory>& history) {
  if (bigFaceNotShow) bigFaceNotShow->gameObject().SetActive(!boss_);
  if (bigFaceShow) {
    bigFaceShow->gameObject().SetActive(boss_);
    if (boss_) SetHead(bigFaceShow, opponent.big);
  }
  // Both tracks get their heads whatever the result; ShowTracks leaves just one of them visible.
  const ResultTrack::SlotHeads lossHeads = ResultTrack::LossHeads(history, level_, opponent.medium);
  const ResultTrack::SlotHeads winHeadPictures = ResultTrack::WinHeads(history, level_, opponent.medium);
  for (int slot = 0; slot < ResultTrack::kSlots; ++slot) {
    SetHead(faces[static_cast<std::size_t>(slot)], lossHeads[static_cast<std::size_t>(slot)]);
    SetHead(winFaces[static_cast<std::size_t>(slot)], winHeadPictures[static_cast<std::size_t>(slot)]);
  }
}

void HuiHeEndPanel::ShowTracks() {
  if (noThanks) noThanks->gameObject().SetActive(false);
  if (loseSlider) loseSlider->SetActive(!won_);
  if (winSlider) winSlider->SetActive(won_);
}

void HuiHeEndPanel::ShowMoney() {
  if (money) money->text(std::to_string(currGetMoney_));
}

void HuiHeEndPanel::ShowSliderFace() {
  const int lossStart = ResultTrack::LossStartIndex(level_);
  const int winStart = ResultTrack::WinStartIndex(level_);
  Log::Info("startLostIdx=" + std::to_string(lossStart) + ",gameLv=" + std::to_string(level_) +
            ",startWinIdx=" + std::to_string(winStart));
  for (int slot = 0; slot < static_cast<int>(faces.size()); ++slot) {
    const auto j = static_cast<std::size_t>(slot);
    // Only the visible track is numbered. Slots before the start index are hidden: with a start of
    // 2, slots 0 and 1 disappear and the later ones show.
    if (won_) {
      if (winLvs[j]) winLvs[j]->text(std::to_string(ResultTrack::WinSlotLevel(level_, slot)));
      if (winHeads[j]) winHeads[j]->SetActive(slot >= winStart);
    } else {
      if (lvs[j]) lvs[j]->text(std::to_string(ResultTrack::LossSlotLevel(level_, slot)));
      if (heads[j]) heads[j]->SetActive(slot >= lossStart);
    }
  }
}

void HuiHeEndPanel::ShowBossName(const Opponent& opponent) {
  if (bossName) bossName->text(Formatted("9", level_) + " " + opponent.name);
}

void HuiHeEndPanel::ShowWinImg() {
  for (std::size_t i = 0; i < winImgs.size(); ++i) {
    // On a loss, entry 0 gives true == false and is hidden, while entry 1 gives false == false and
    // is shown; a win reverses both.
    const bool shown = (i == 0) == won_;
    if (winImgs[i]) winImgs[i]->gameObject().SetActive(shown);
    if (huangGuans[i]) huangGuans[i]->gameObject().SetActive(shown);
    if (txtImg[i]) txtImg[i]->gameObject().SetActive(shown);
  }
  // Stays hidden until ShowDoubleGet swaps it in for btnDoubleGet.
  if (btnGetReward) btnGetReward->gameObject().SetActive(false);

  ZanfoAndroidSdkMgr& sdk = Sdk();
  if (!won_) {
    sdk.GameFailUser(level_);
    sdk.GameFailCount(level_);
    sdk.OnGameOverUmengDadian(kLostFight);
  } else {
    SendLevelEndEvent();
    sdk.PassGameLvUser(level_);
    sdk.OnGameOverUmengDadian(kWonFight);
    if (winSlider) engine::Tweens::DOLocalMoveX(winSlider->transform(), kWinSliderX, kWinSliderSeconds);
  }
  // ShowDoubleGet stops the routine by this name, so the two strings must stay equal.
  StartRoutine("TimeToShowNo", TimeToShowNo());
}

void HuiHeEndPanel::SendLevelEndEvent() const { Sdk().OnLevelEnd(level_); }

void HuiHeEndPanel::SpinLight() {
  // The same choice as in ShowWinImg, so the picture that spins is the one left visible.
  const engine::Ref<engine::Image>& light = winImgs[won_ ? 0 : 1];
  if (!light) return;
  engine::Ref<engine::Transform> node(&light->transform());
  // One turn runs from 0 to -360 degrees. Both ends look alike and the speed is constant, so the
  // restart shows no jump. The loop has no end of its own, hence the setter's test that the
  // light's node still exists.
  engine::Tweens::To([] { return 0.0f; },
                     [node](float angle) {
                       if (node) node->localEulerAngles(glm::vec3(0.0f, 0.0f, angle));
                     },
                     -360.0f, kLightTurnSeconds)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart)
      .SetTarget(engine::Ref<engine::Object>(this));
}

// If the doubling event comes during the delay, ShowDoubleGet stops this routine; left running, it
// would bring back the single-pay way out after the reward was doubled.
engine::Routine HuiHeEndPanel::TimeToShowNo() {
  co_await engine::WaitSeconds(kNoThanksDelay);
  if (noThanks) noThanks->gameObject().SetActive(true);
}

void HuiHeEndPanel::AddListener() {
  if (btnDoubleGet) btnDoubleGet->onClick().AddListener([this] { OnDoubleGet(); });
  if (btnGetReward) btnGetReward->onClick().AddListener([this] { OnGetReward(); });
  // noThanks is a text and not a button, so it has no onClick to use and gets its click through
  // the helper.
  Util::AddClickListener(noThanks ? &noThanks->gameObject() : nullptr, [this] { OnBackToGame(); });
  // The subscription is held in listener_, which OnDestroy resets so that the event no longer
  // reaches this panel.
  listener_ = Messenger::Subscribe(EventType::GAME_OVER_DOUBLE_MONEY, this, &HuiHeEndPanel::ShowDoubleGet);
}

// Only asks for the video and changes nothing on the panel. The doubling waits for the event that
// ShowDoubleGet handles, so the button can be tapped again until then.
void HuiHeEndPanel::OnDoubleGet() {
  if (collected_ || doubled_) return;
  Sdk().OnShowShiPin(VideoRequest::doubleMoney);
}

void HuiHeEndPanel::ShowDoubleGet() {
  // A repeated event, or one that comes after the coins were collected, has no effect.
  if (collected_ || doubled_) return;
  doubled_ = true;
  StopRoutine("TimeToShowNo");
  if (noThanks) noThanks->gameObject().SetActive(false);
  if (btnDoubleGet) btnDoubleGet->gameObject().SetActive(false);
  if (btnGetReward) btnGetReward->gameObject().SetActive(true);
  // The long long factor widens the product: 1,500,000,000 coins read as 3,000,000,000, which a
  // 32-bit int cannot hold.
  if (money) money->text(std::to_string(2LL * currGetMoney_));
}

void HuiHeEndPanel::OnBackToGame() { Collect(1); }

void HuiHeEndPanel::OnGetReward() {
  if (!doubled_) {
    Log::Warn("HuiHeEndPanel.OnGetReward: the doubling video has not paid out; nothing collected");
    return;
  }
  Collect(2);
}

void HuiHeEndPanel::Collect(int factor) {
  // Both ways out may be tapped in the frame before the panel is gone.
  if (collected_) return;
  collected_ = true;
  AudioMgr::getInstance().PlaySound("huodejinbi");
  // Widened before the multiplication and cut to kMaxMoney before the cast back to int. 400 coins
  // with factor 2 pay 800; a product above the limit pays the limit. The undoubled amount goes to
  // Pay as well.
  const long long paid = static_cast<long long>(factor) * currGetMoney_;
  OwedCoins::Pay(Progress(), static_cast<int>(std::min<long long>(paid, ProgressStore::kMaxMoney)),
                 currGetMoney_);
  // Runs before the broadcast, so a listener that asks the referee sees the state this call
  // leaves.
  Referee().GameToReady();
  Messenger::Broadcast(EventType::RELOAD_ENEMY_MODEL);
  // Removal is deferred, as the collected_ test above already assumes; the read of won_ below
  // depends on that too.
  engine::Destroy(gameObject());
  Sdk().ShowInterstitial(InterstitialKind::adOrPromotion);
  if (factor == 2 && won_) Sdk().OnGameOverUmengDadian(kWonFight);
}

}  // namespace game
