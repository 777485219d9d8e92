#include "game/boot/GameCtrl.h"

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "game/boot/RequiredAssets.h"
#include "game/data/GameConfigMgr.h"
#include "game/data/OwedCoins.h"
#include "game/shell/AudioMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/GameSceneMgr.h"
#include "game/shell/MainScreen.h"
#include "game/shell/Messenger.h"
#include "game/shell/ResManager.h"
#include "game/shell/Util.h"

namespace game {
namespace {

const std::string kArenaScene = RequiredAssets::kArenaScene;

std::optional<LanguageType>& LanguageOverride() {
  static std::optional<LanguageType> language;
  return language;
}

std::optional<ProductType>& ProductOverride() {
  static std::optional<ProductType> product;
  return product;
}

[[maybe_unused]] const bool kReset = engine::ProcessState::OnReset([] {
  LanguageOverride().reset();
  ProductOverride().reset();
});

}  // namespace

void GameCtrl::OverrideBuild(std::optional<LanguageType> language, std::optional<ProductType> product) {
  LanguageOverride() = language;
  ProductOverride() = product;
}

void GameCtrl::Load(const engine::Fields& fields) {
  mainui = engine::RefTo(fields.Node("mainui"));
  const std::string language = fields.String("languageType", "ch");
  if (language != "ch" && language != "en") fields.Fail("languageType", "expected \"ch\" or \"en\"");
  languageType_ = language == "en" ? LanguageType::en : LanguageType::ch;
  const std::string product = fields.String("productType", "Release");
  if (product != "Debug" && product != "Release") fields.Fail("productType", "expected \"Debug\" or \"Release\"");
  productType_ = product == "Debug" ? ProductType::Debug : ProductType::Release;
}

void GameCtrl::Awake() {
  if (LanguageOverride()) languageType_ = *LanguageOverride();
  if (ProductOverride()) productType_ = *ProductOverride();

  engine::Time::runInBackground(true);
  engine::Time::targetFrameRate(60);
  ResManager::getInstance().Init();
  // Reads the stored progress and every configuration table; it runs before
  // the language is known, so nothing in it may depend on the language.
  GameConfigMgr::getInstance().Init();
  // Coins a result panel or the airdrop still owed when the last run ended.
  OwedCoins::PayLeftover(GameConfigMgr::getInstance());
  AudioMgr::getInstance().Init();
  GameSceneMgr::getInstance();
  if (mainui) {
    for (const auto& component : mainui->Components()) {
      if (dynamic_cast<MainScreen*>(component.get())) mainuipanel = engine::RefTo(component.get());
    }
    mainui->SetActive(false);
  }
  GameConfigMgr& progress = GameConfigMgr::getInstance();
  progress.CurrLanguageType(languageType_);
  progress.CurrProductType(productType_);
  AddListener();
  StartRoutine("LoadScene", LoadScene(kArenaScene));
}

void GameCtrl::Start() {
  if (!GameConfigMgr::getInstance().IsFirstPlay() || engine::Prefs::HasKey("show_daily")) {
    ShowMainUI();
  } else {
    // Stored at once, so a player who quits during the intro goes straight
    // to the main screen next time.
    engine::Log::Info("show_daily");
    engine::Prefs::SetInt("show_daily", 1);
    util::Util::LoadUi("ZanfoDailyPanel");
  }
  AudioMgr::getInstance().PlayBgMusic();
}

void GameCtrl::OnDestroy() {
  // The boot scene is unloaded on a return to the title, or at the end of a
  // test; the intro panel may still broadcast SHOW_MAINUI afterwards.
  listener_.Reset();
  panels_.reset();
}

void GameCtrl::ShowMainUI() {
  if (mainui) mainui->SetActive(true);
  if (MainScreen* screen = mainScreen()) {
    screen->Init();
    screen->StartUi();
  }
}

void GameCtrl::AddListener() {
  listener_ = messenger::Messenger::Subscribe(messenger::EventType::SHOW_MAINUI, this, &GameCtrl::ShowMainUI);
  panels_ = std::make_unique<PanelOpener>();
}

engine::Routine GameCtrl::LoadScene(std::string sceneName) {
  asyncScene = engine::Application::Current().Scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
  asyncScene->completed([self = engine::Ref<GameCtrl>(this)](engine::AsyncOperation& operation) {
    if (self) self->SetSceneActive(operation);
  });
  co_await engine::NextFrame();
}

void GameCtrl::SetSceneActive(engine::AsyncOperation& operation) {
  operation.allowSceneActivation = true;
  GameSceneMgr::getInstance().GetCurr3dScene(kArenaScene);
  auto& scenes = engine::Application::Current().Scenes();
  scenes.SetActiveScene(scenes.GetSceneByName(kArenaScene));
}

MainScreen* GameCtrl::mainScreen() const {
  return dynamic_cast<MainScreen*>(mainuipanel.Get());
}

}  // namespace game
