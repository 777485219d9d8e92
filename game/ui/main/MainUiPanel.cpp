#include "game/ui/main/MainUiPanel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/DamageCalculation.h"
#include "game/data/ConfigUtil.h"
#include "game/data/Formulas.h"
#include "game/data/GameConfigMgr.h"
#include "game/data/NumberText.h"
#include "game/sdk/VideoRequest.h"
#include "game/sdk/ZanfoAndroidSdkMgr.h"
#include "game/shell/AudioMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/Util.h"
#include "game/shell/WidgetIndex.h"
#include "game/ui/main/EnemySpeech.h"
#include "game/ui/main/EnemySpeechBubble.h"
#include "game/ui/main/GaugeMath.h"
#include "game/ui/main/LobbyRules.h"
#include "game/ui/main/MainScreenParts.h"
#include "game/ui/panels/LanguageText.h"
#include "game/ui/panels/PlayerGuidePanel.h"

namespace game {

using engine::Log;
using messenger::EventType;
using messenger::Messenger;
using util::Util;

using namespace main_screen;  // the screen's own small helpers


// ---------------------------------------------------------------- set-up

void MainUiPanel::Awake() { BindWidgets(WidgetIndex(gameObject(), "MainUiPanel")); }

void MainUiPanel::CheckLayout(engine::GameObject& root, const std::string& owner) {
  MainUiPanel probe;  // never on a node: it only binds
  probe.BindWidgets(WidgetIndex(root, owner, WidgetIndex::OnError::kThrow));
}

void MainUiPanel::BindWidgets(const WidgetIndex& w) {
  gameLevel = w.Get<engine::Text>("gameLevel");
  moneyNum = w.Get<engine::Text>("moneyNum");
  myMoneyIcon = w.Get<engine::Image>("myMoneyIcon");
  toBattleTouch = w.Node("toBattleTouch");
  imgToBattle = w.Get<engine::Image>("imgToBattle");
  bottonGroup = w.Node("bottonGroup");
  vs = w.Node("vs");
  leftHead = w.Get<engine::Image>("leftHead");
  rightHead = w.Get<engine::Image>("rightHead");
  chapterSlider = w.Get<engine::Slider>("chapterSlider");
  chapterTxt = w.Get<engine::Text>("chapterTxt");
  bossRoot = w.Node("bossRoot");
  bossSliderGo = w.Node("bossSliderGo");
  bossGuideGo = w.Node("bossGuideGo");
  libaoRoot = w.Node("libaoRoot");
  libao = w.Node("libao");
  audioRoot = w.Node("audioRoot");
  audioOpen = w.Node("audioOpen");
  audioClose = w.Node("audioClose");
  cdk = w.Node("cdk");

  bottonLeftGroup = w.Node("bottomLeftGroup");
  bottonRightGroup = w.Node("bottomRightGroup");
  leftLv = w.Get<engine::Text>("leftLv");
  rightLv = w.Get<engine::Text>("rightLv");
  leftTiLi = w.Get<engine::Text>("leftTiLi");
  rightPower = w.Get<engine::Text>("rightPower");
  leftMoney = w.Get<engine::Text>("leftMoney");
  rightMoney = w.Get<engine::Text>("rightMoney");
  tiLiTxt = w.Get<engine::Text>("tiLiTxt");
  powerTxt = w.Get<engine::Text>("powerTxt");
  tiliUpTxt = w.Get<engine::Text>("tiliUpTxt");
  liUpTxt = w.Get<engine::Text>("liUpTxt");
  noMoneyTxtL = w.Get<engine::Text>("noMoneyTxtL");
  noMoneyTxtR = w.Get<engine::Text>("noMoneyTxtR");
  tiliImg = w.Get<engine::Image>("tiliImg");
  llImg = w.Get<engine::Image>("llImg");
  lUpImg = w.Get<engine::Image>("lUpImg");
  rUpImg = w.Get<engine::Image>("rUpImg");
  tiliUp = w.Node("tiliUp");
  llUp = w.Node("llUp");

  powerGo = w.Node("powerGo");
  pointerRoot = w.Node("pointerRoot");
  powerTouch = w.Node("powerTouch");
  currPower = w.Get<engine::Text>("currPower");
  powerTypeImg = w.Get<engine::Image>("powerTypeImg");
  const auto grades = w.Nodes("powerTypeImgEn", powerTypeImgEn.size());
  std::copy(grades.begin(), grades.end(), powerTypeImgEn.begin());
  leftHp = w.Get<engine::Text>("leftHp");
  rightHp = w.Get<engine::Text>("rightHp");
  hpMoveL = w.Get<engine::Text>("hpMoveL");
  hpMoveR = w.Get<engine::Text>("hpMoveR");
  leftHpValue = w.Get<engine::Slider>("leftHpValue");
  rightHpValue = w.Get<engine::Slider>("rightHpValue");
  leftHpMove = w.Node("leftHpMove");
  rightHpMove = w.Node("rightHpMove");
  enemySpeakParent = w.Node("enemySpeakParent");
  enemySpeakTxt = w.Get<engine::Text>("enemySpeakTxt");
  freeUpRoot = w.Node("freeUpRoot");
  weakenRoot = w.Node("weakenRoot");
  freeUpImg = w.Get<engine::Image>("freeUpImg");
  freeUpTxt = w.Get<engine::Text>("freeUpTxt");
  zhuliTxt = w.Get<engine::Text>("zhuliTxt");

  auto trail = [](const engine::Ref<engine::GameObject>& node) {
    return node ? engine::Ref<engine::Transform>(&node->transform()) : nullptr;
  };
  selfBar_ = HpBar(
      {leftHp, leftHpValue, trail(leftHpMove), hpMoveL},
      [](int current, int maximum) { return LobbyRules::SelfHpText(maximum, current); }, glm::vec3(-70.0f, 0.0f, 0.0f));
  enemyBar_ = HpBar(
      {rightHp, rightHpValue, trail(rightHpMove), hpMoveR},
      [](int current, int maximum) { return LobbyRules::EnemyHpText(current, maximum); }, glm::vec3(70.0f, 0.0f, 0.0f));
  tiliButton_ = UpgradeButton({bottonLeftGroup, leftMoney, tiliImg, tiliUp, lUpImg});
  powerButton_ = UpgradeButton({bottonRightGroup, rightMoney, llImg, llUp, rUpImg});
}

void MainUiPanel::Init() {
  GameConfigMgr& progress = Progress();
  SetShown(cdk, progress.CurrProductType() == ProductType::Debug && Referee().gameStatus() == GameStatus::ready);
  if (English()) ApplyEnglish();
  if (!listeners_.empty()) {
    Log::Warn("MainUiPanel.Init: already set up; listeners are kept as they are");
  } else {
    AddListener();
  }
  Referee().WaitForStart();
  RefreshUiStatus();
  UpdatePowerStatus(false);
  ShowMoney();
  ShowAttr();
  SetShown(libao, false);
  ShowAudio();
  Referee().GetPlayerHp();
  RefreshSelfHp(Referee().SelfBar(false));
  RefreshEnemyHp(Referee().EnemyBar(false));
  SetText(gameLevel, std::to_string(progress.GameLevel()));
  Invoke([this] { ShowLiBao(); }, AirdropSeconds());
  tiliButton_.HideEffect();
  powerButton_.HideEffect();
  SetShown(enemySpeakParent, false);
  SetShown(freeUpRoot, false);
  ShowAndHideAllPowerTypeImgs(0);
  SetShown(freeUpImg, false);
  SetShown(weakenRoot, false);
}

void MainUiPanel::ApplyEnglish() {
  if (imgToBattle) Util::SetSprite(*imgToBattle, "mainui_dianjikaidou_btn_en", "icon");
  SetText(powerTxt, "Ste");
  SetText(tiLiTxt, "Hp");
  SetEnglishText(noMoneyTxtL, "20");
  SetEnglishText(noMoneyTxtR, "20");
  SetEnglishText(tiliUpTxt, "44");
  SetEnglishText(liUpTxt, "45");
  SetEnglishText(freeUpTxt, "43");
  SetEnglishText(zhuliTxt, "47");
  if (myMoneyIcon) Util::SetSprite(*myMoneyIcon, "mainui_jinbi_en", "icon");
  // The weaken offer is a picture with words: its English form.
  if (auto* weaken = weakenRoot ? weakenRoot->GetComponent<engine::Image>() : nullptr) {
    Util::SetSprite(*weaken, "mainui_xueruo_btn_en", "icon");
  }
}

// The seventeen listeners; listeners_ removes them in OnDestroy.
void MainUiPanel::AddListener() {
  listeners_.Add(EventType::REFRESH_MAINUI_SELFPLAYER_HP, this, &MainUiPanel::RefreshSelfHp);
  listeners_.Add(EventType::REFRESH_MAINUI_ENEMYPLAYER_HP, this, &MainUiPanel::RefreshEnemyHp);
  listeners_.Add(EventType::REFRESH_MAINUI_UI_STATUS, this, &MainUiPanel::ToStartUI);
  listeners_.Add(EventType::MAINUI_SHOW_POWER, this, &MainUiPanel::UpdatePowerStatus);
  listeners_.Add(EventType::MAINUI_SHOW_MONEY, this, &MainUiPanel::ShowMoney);
  listeners_.Add(EventType::MAINUI_SHOW_TOBATTLE, this, &MainUiPanel::RefreshBattleTouchStatus);
  listeners_.Add(EventType::CHECK_MAINUI_ATTRI_CAN_UPGRADE, this, &MainUiPanel::CheckUpdateAttrUpgrade);
  listeners_.Add(EventType::REFRESH_MAINUI_ATTRI_AND_MONEY, this, &MainUiPanel::RefreshAttrAndMoney);
  listeners_.Add(EventType::RELOAD_MAINUI_HEAD_IMG, this, &MainUiPanel::ShowHeadImg);
  listeners_.Add(EventType::REFRESH_MAINUI_POWER_VALUE, this, &MainUiPanel::OnRefreshPanDingTiaoPowerValue);
  listeners_.Add(EventType::HIDE_MAINUI_POWER_IMG, this, &MainUiPanel::HidePowerImg);
  listeners_.Add(EventType::MAINUI_ZHULI_END_ACTION, this, &MainUiPanel::ZhuLiGuangGaoEnd);
  listeners_.Add(EventType::SHOW_UPGRADE_TILI_EFF, this, &MainUiPanel::AfterGuanggaoShowTiliEff);
  listeners_.Add(EventType::SHOW_UPGRADE_POWER_EFF, this, &MainUiPanel::AfterGuanggaoShowPowerEff);
  listeners_.Add(EventType::SHOW_MAINUI_WEAKEN, this, &MainUiPanel::OnShowWeaken);
  listeners_.Add(EventType::SHOW_MAINUI_WEAKEN_RETURN, this, &MainUiPanel::OnWeakenReturn);
  listeners_.Add(EventType::REFRESH_MAINUI_BOSS, this, &MainUiPanel::ShowChapterMsg);
  AddClickListeners();
}

void MainUiPanel::AddClickListeners() {
  Util::AddClickListener(bottonLeftGroup.Get(), Later(&MainUiPanel::UpgradeTiLi));
  Util::AddClickListener(bottonRightGroup.Get(), Later(&MainUiPanel::UpgradePower));
  Util::AddClickListener(libao.Get(), Later(&MainUiPanel::HideLiBao));
  Util::AddClickListener(powerTouch.Get(), Later(&MainUiPanel::PowerTouch));
  Util::AddClickListener(audioRoot.Get(), Later(&MainUiPanel::SetAudio));
  Util::AddClickListener(toBattleTouch.Get(), Later(&MainUiPanel::OnToBattle));
  Util::AddClickListener(freeUpRoot.Get(), Later(&MainUiPanel::OnUseZhuLi));
  Util::AddClickListener(weakenRoot.Get(), Later(&MainUiPanel::OnWeaken));
  // The developer button is a plain button with its own click event.
  if (auto* button = cdk ? cdk->GetComponent<engine::Button>() : nullptr) {
    button->onClick().AddListener(Later(&MainUiPanel::ShowCdkPanel));
  } else if (cdk) {
    Log::Error("MainUiPanel: the developer button 'cdk' is not a button");
  }
}

std::function<void()> MainUiPanel::Later(void (MainUiPanel::*method)()) {
  return [self = engine::Ref<MainUiPanel>(this), method] {
    if (MainUiPanel* screen = self.Get()) (screen->*method)();
  };
}

void MainUiPanel::OnDestroy() { listeners_.Clear(); }

bool MainUiPanel::English() const { return Progress().CurrLanguageType() == LanguageType::en; }

// ---------------------------------------------------------------- the start screen

void MainUiPanel::StartUi() {
  ShowFirstPlayGuide();
  ShowBossGuide();
  Referee().ResetPlayerTurns();
  ShowHeadImg();
  if (imgToBattle) {
    imgToBattleTween =
        engine::Tweens::DOScale(imgToBattle->transform(), glm::vec3(1.1f), 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  UpdateTiliUpgrade();
  UpdatePowerUpgrade();
  ShowEnemySpeak();
  ShowAndHideAllPowerTypeImgs(0);
  SetShown(freeUpImg, false);
  SetShown(bossRoot, Progress().GameLevel() > 2);
  AudioMgr::getInstance().PlayBgMusic();
  ShowChapterMsg();
  Sdk().EnterGameLvUser(Progress().GameLevel());
}

void MainUiPanel::ShowFirstPlayGuide() {
  GameConfigMgr& progress = Progress();
  if (!progress.IsFirstPlay()) return;
  const int level = progress.GameLevel();
  if (level == 1 && !engine::Prefs::HasKey("first_start")) {
    Log::Info("first_start");
    if (PlayerGuidePanel* guide = OpenGuide()) guide->LoadDataAndShow(1, Later(&MainUiPanel::OnToBattle));
    Sdk().OnLevelStart(1);
    engine::Prefs::SetInt("first_start", 1);
  } else if (level == 2 && !engine::Prefs::HasKey("first_upgrade_attr")) {
    Log::Info("first_upgrade_attr");
    if (PlayerGuidePanel* guide = OpenGuide()) {
      // Stored only once the step is done, so an unfinished step comes back next launch.
      guide->LoadDataAndShow(4, std::function<void()>([] {
                               Progress().IsFirstPlay(false);
                               engine::Prefs::SetInt("first_upgrade_attr", 1);
                             }));
    }
    Sdk().OnGameLvOneUpgradeAttr();
  }
}

void MainUiPanel::ShowBossGuide() {
  if (Progress().GameLevel() != 3 || engine::Prefs::HasKey("show_boss_guide")) return;
  Log::Info("show_boss_guide");
  if (PlayerGuidePanel* guide = OpenGuide()) {
    guide->ShowBoss(5, bossSliderGo.Get(), bossGuideGo.Get(), [] {
      engine::Prefs::SetInt("show_boss_guide", 1);
      Sdk().BossGuide();
    });
  }
}

void MainUiPanel::ToStartUI() {
  Referee().GetPlayerHp();
  RefreshSelfHp(Referee().SelfBar(false));
  RefreshEnemyHp(Referee().EnemyBar(false));
  SetText(gameLevel, std::to_string(Progress().GameLevel()));
  RefreshUiStatus();
  UpdatePowerStatus(false);
  SetShown(libaoRoot, true);
  startUiPending_ = true;
  StartRoutine("ShowStartUi", ShowStartUi());
}

engine::Routine MainUiPanel::ShowStartUi() {
  co_await engine::NextFrame();
  startUiPending_ = false;
  StartUi();
  // A start tap in the frame the start screen came back waited for this set-up;
  // a guide step that the set-up opened comes first.
  if (std::exchange(startTapWaiting_, false) && !GuideOpen()) OnToBattle();
}

bool MainUiPanel::GuideOpen() const {
  const engine::Ref<engine::Transform> root = Util::RootPanel();
  const engine::Transform* guide = root ? root->Find("PlayerGuidePanel") : nullptr;
  return guide && guide->gameObject().activeSelf();
}

void MainUiPanel::RefreshUiStatus() {
  const GameStatus status = Referee().gameStatus();
  RefreshBattleTouchStatus(status == GameStatus::ready);
  SetShown(vs, status != GameStatus::end);
  SetShown(bottonGroup, status == GameStatus::ready);
  // The chapter bar belongs to the lobby: in a fight it would hide the fighters' heads.
  if (status != GameStatus::ready) SetShown(bossRoot, false);
}

void MainUiPanel::ShowMoney() {
  moneyChangeTween.Kill();
  const GameConfigMgr& progress = Progress();
  engine::Ref<engine::Text> counter = moneyNum;
  moneyChangeTween = engine::Tweens::To([from = progress.TempMoney] { return from; },
                                        [counter](int value) {
                                          if (counter) counter->text(Util::GetMoneyShow(value));
                                        },
                                        progress.SelfMoney(), 0.3f)
                         .SetTarget(engine::Ref<engine::Object>(this));
}

void MainUiPanel::ShowAttr() {
  const GameConfigMgr& progress = Progress();
  SetText(leftLv, "lv " + std::to_string(progress.SelfTiLiLevel()));
  SetText(leftTiLi, std::to_string(progress.GetSelfTiLiValue()));
  SetText(rightLv, "lv " + std::to_string(progress.SelfPowerLevel()));
  SetText(rightPower, std::to_string(progress.GetSelfPowerValue()));
}

void MainUiPanel::ShowHeadImg() {
  if (leftHead) Util::SetSprite(*leftHead, "head_suit__small", "head");
  if (!rightHead) return;
  const GameConfigMgr& progress = Progress();
  if (Formulas::IsBossLevel(progress.GameLevel())) {
    Util::SetSprite(*rightHead, progress.BossConigs().at(progress.CurrBossIdx() - 1).bossFaceSmall, "head");
  } else if (const std::string& head = Referee().CurrEnemy().head_small; !head.empty()) {
    Util::SetSprite(*rightHead, head, "head");
  }
}

void MainUiPanel::ShowChapterMsg() {
  const GameConfigMgr& progress = Progress();
  const int level = progress.GameLevel();
  if (chapterSlider) chapterSlider->value(LobbyRules::ChapterFill(level));
  SetText(chapterTxt, LobbyRules::ChapterCaption(level, BossName(progress.CurrBossIdx()), progress.CurrLanguageType()));
}

void MainUiPanel::ShowLiBao() { SetShown(libao, true); }

void MainUiPanel::HideLiBao() {
  SetShown(libao, false);
  Util::LoadUi("KongTouJiangLiPanel");
  Invoke([this] { ShowLiBao(); }, AirdropSeconds());
}

void MainUiPanel::ShowAudio() {
  const bool on = AudioMgr::getInstance().IsMusicOn();
  SetShown(audioClose, !on);
  SetShown(audioOpen, on);
  if (!on) {
    AudioMgr::getInstance().StopBgMusic();
  } else if (Referee().gameStatus() == GameStatus::ready) {
    AudioMgr::getInstance().PlayBgMusic();
  }
}

void MainUiPanel::SetAudio() {
  AudioMgr& audio = AudioMgr::getInstance();
  audio.IsMusicOn(!audio.IsMusicOn());
  Log::Info(std::string("SetAudio.AudioMgr.getInstance().IsMusicOn=") + (audio.IsMusicOn() ? "True" : "False"));
  ShowAudio();
}

void MainUiPanel::ShowCdkPanel() { Util::LoadUi("GameCdkPanel"); }

void MainUiPanel::ResetAttr() {
  tiliButton_.StopBobbing();
  powerButton_.StopBobbing();
}

// ---------------------------------------------------------------- attribute upgrades

// What tells the stamina button from the power button; the rules are one.
struct MainUiPanel::Attribute {
  const char* name;          // in the look's log: "Tili", "Power"
  const char* costLabel;     // ",tiliMoney=", ",powerMoney="
  const char* shortageLine;  // the log of a tap the coins do not reach
  const char* upgradedLine;  // the log of a paid level
  VideoRequest video;        // the request kind of the free level
  int (GameConfigMgr::*cost)() const;
  int (GameConfigMgr::*level)() const;
  void (GameConfigMgr::*setLevel)(int);
  bool refreshesHp;  // a stamina level raises the maximum hit points
};

const MainUiPanel::Attribute MainUiPanel::kTiLi = {
    "Tili",
    ",tiliMoney=",
    "体力升级金币不够,money = ",
    "UpgradeTiLi = ",
    VideoRequest::tiLi,
    &GameConfigMgr::UpgradeTiLiNeedMoney,
    static_cast<int (GameConfigMgr::*)() const>(&GameConfigMgr::SelfTiLiLevel),
    static_cast<void (GameConfigMgr::*)(int)>(&GameConfigMgr::SelfTiLiLevel),
    true};
const MainUiPanel::Attribute MainUiPanel::kPower = {
    "Power",
    ",powerMoney=",
    "力量升级金币不够,money = ",
    "UpgradePower = ",
    VideoRequest::power,
    &GameConfigMgr::UpgradePowerNeedMoney,
    static_cast<int (GameConfigMgr::*)() const>(&GameConfigMgr::SelfPowerLevel),
    static_cast<void (GameConfigMgr::*)(int)>(&GameConfigMgr::SelfPowerLevel),
    false};

void MainUiPanel::UpdateTiliUpgrade() { UpdateUpgrade(kTiLi, tiliButton_); }
void MainUiPanel::UpdatePowerUpgrade() { UpdateUpgrade(kPower, powerButton_); }
void MainUiPanel::UpgradeTiLi() { Upgrade(kTiLi, tiliButton_); }
void MainUiPanel::UpgradePower() { Upgrade(kPower, powerButton_); }

// The button's look: the price when the coins reach it, the free video offer when not.
void MainUiPanel::UpdateUpgrade(const Attribute& attribute, UpgradeButton& button) {
  const GameConfigMgr& progress = Progress();
  const int money = progress.SelfMoney();
  const int cost = (progress.*attribute.cost)();
  const bool affordable = money >= cost;
  Log::Info(std::string("canUpdate") + attribute.name + "=" + (affordable ? "True" : "False") +
            ",myMoney=" + std::to_string(money) + attribute.costLabel + std::to_string(cost));
  button.ShowLook(affordable, cost, English());
}

// A tap on an upgrade button: pays for a level, or asks for the video when the coins do not reach.
void MainUiPanel::Upgrade(const Attribute& attribute, UpgradeButton& button) {
  GameConfigMgr& progress = Progress();
  if ((progress.*attribute.level)() >= ProgressStore::kMaxLevel) {
    // Neither coins nor a video buy a level past the top.
    Log::Info(attribute.upgradedLine + std::to_string((progress.*attribute.level)()) + " is the top level");
    return;
  }
  const int cost = (progress.*attribute.cost)();
  if (progress.SelfMoney() < cost) {
    Log::Info(attribute.shortageLine + std::to_string(progress.SelfMoney()) + ",up = " + std::to_string(cost));
    Sdk().OnShowShiPin(attribute.video);
    return;
  }
  button.StopPulse();
  {
    // The coins paid and the level bought (with its power gain) are stored
    // together: a game killed in between keeps both or neither.
    engine::Prefs::Batch batch;
    progress.TempMoney = progress.SelfMoney();
    progress.SelfMoney(progress.SelfMoney() - cost);
    (progress.*attribute.setLevel)((progress.*attribute.level)() + 1);
  }
  if (attribute.refreshesHp) RefreshSelfHp(Referee().SelfBar(false));
  AudioMgr::getInstance().PlaySound("shuxingshengji");
  Log::Info(attribute.upgradedLine + std::to_string((progress.*attribute.level)()));
  button.Pulse();
  button.ShowEffect();
}

void MainUiPanel::CheckUpdateAttrUpgrade() {
  UpdateTiliUpgrade();
  UpdatePowerUpgrade();
}

void MainUiPanel::RefreshAttrAndMoney() {
  ShowAttr();
  ShowMoney();
  Referee().GetPlayerHp();
}

void MainUiPanel::ShowUpgradeTiliEff() { tiliButton_.ShowEffect(); }
void MainUiPanel::ShowUpgradePowerEff() { powerButton_.ShowEffect(); }

void MainUiPanel::AfterGuanggaoShowTiliEff() { StartRoutine("DelayShowUpgradeTiliEff", DelayShowUpgradeTiliEff()); }
void MainUiPanel::AfterGuanggaoShowPowerEff() { StartRoutine("DelayShowUpgradePowerEff", DelayShowUpgradePowerEff()); }

engine::Routine MainUiPanel::DelayShowUpgradeTiliEff() {
  co_await engine::WaitSeconds(kVideoEffectDelay);
  ShowUpgradeTiliEff();
}

engine::Routine MainUiPanel::DelayShowUpgradePowerEff() {
  co_await engine::WaitSeconds(kVideoEffectDelay);
  ShowUpgradePowerEff();
}

}  // namespace game
