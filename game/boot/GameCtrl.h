#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "game/shell/GameTypes.h"
#include "game/shell/Messenger.h"
#include "game/ui/panels/PanelOpener.h"

namespace game {

class MainScreen;

// The start-up component of the boot scene. Its creation runs the start
// sequence (managers in a fixed order, main screen hidden, build language and
// kind recorded, the arena loading additively); its first frame picks the
// first-launch intro or the main screen and starts the music.
class GameCtrl : public engine::Component {
 public:
  // The build's language and kind as authored in the boot scene, unless the
  // command line overrides them for this run.
  static void OverrideBuild(std::optional<LanguageType> language, std::optional<ProductType> product);

  // Activates the main screen and runs its Init then StartUi. Also the
  // listener of SHOW_MAINUI, which the intro panel broadcasts.
  void ShowMainUI();
  // Registers ShowMainUI for SHOW_MAINUI; OnDestroy removes it.
  void AddListener();
  // Completion of the arena's additive load.
  void SetSceneActive(engine::AsyncOperation& operation);

  LanguageType languageType() const { return languageType_; }
  ProductType productType() const { return productType_; }

  void Load(const engine::Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadScene(std::string sceneName);
  MainScreen* mainScreen() const;

  engine::Ref<engine::GameObject> mainui;
  engine::Ref<engine::Component> mainuipanel;  // the MainScreen of mainui
  std::shared_ptr<engine::AsyncOperation> asyncScene;
  LanguageType languageType_ = LanguageType::ch;
  ProductType productType_ = ProductType::Release;
  messenger::Subscription listener_;  // SHOW_MAINUI, from Awake to OnDestroy
  std::unique_ptr<PanelOpener> panels_;  // what the referee and the adverts report opens its panel
};

}  // namespace game
