/*
 * Gives game code short calls for common engine work: loading and placing panels, effects and
 * opponent models, setting sprites, playing animations, attaching input handlers and formatting
 * money. Assets come from ResManager, so its Init must have run before the loads that use its
 * caches. LoadUi hangs panels under the root held in one shared slot, which SetRootPanel fills. A
 * failed load comes back as null from the functions that return an asset, so callers have to
 * check.
 */
#include "game/shell/Util.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraTween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/ResManager.h"

namespace game::util {
namespace {

// The opponent's behaviour lives in the battle layer, above this one, so it
// is found and made by its registered name.
constexpr const char* kEnemyAi = "EnemyAI";

engine::Ref<engine::Transform>& RootSlot() {
  static engine::Ref<engine::Transform> root;
  return root;
}

[[maybe_unused]] const bool kReset = engine::ProcessState::OnReset([] { RootSlot() = nullptr; });

void ResetPlacement(engine::Transform& transform) {
  transform.localPosition(glm::vec3(0.0f));
  // glm::quat takes w first, so this is the identity rotation.
  transform.localRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  transform.localScale(glm::vec3(1.0f));
}

bool HasComponentNamed(const engine::GameObject& go, const std::string& typeName) {
  for (const auto& component : go.Components()) {
    if (engine::ComponentRegistry::NameOf(*component) == typeName) return true;
  }
  return false;
}

// A model that already carries the component does not get a second one. When the type is not
// registered, the model goes on without it after a warning.
void AddEnemyAi(engine::GameObject& model) {
  if (HasComponentNamed(model, kEnemyAi)) return;
  std::unique_ptr<engine::Component> ai = engine::ComponentRegistry::Create(kEnemyAi);
  if (!ai) {
    engine::Log::Warn("LoadEnemyModel: no component type EnemyAI is registered,go=" + model.name());
    return;
  }
  model.AddComponent(std::move(ai));
}

ClickListener* ListenerOf(engine::GameObject* go) {
  if (!go) {
    engine::Log::Info("go is null");
    return nullptr;
  }
  // An existing ClickListener is reused, so click, permeate-click and up/down handlers added in
  // separate calls end up on the same component.
  if (auto* listener = go->GetComponent<ClickListener>()) return listener;
  return &go->AddComponent<ClickListener>();
}

// The general numeric format of a single: as few digits as needed, at most
// seven significant ones, with a point whatever the locale.
std::string General(float value) { return fmt::format("{:.7g}", static_cast<double>(value)); }

}  // namespace

void Util::SetSprite(engine::Image& image, const std::string& spriteName, const std::string& folder) {
  // The path is built in a kept buffer: a sprite already loaded costs no allocation.
  static std::string path;
  // Sprite "coin" in folder "icons" gives "icons/coin", which ResManager looks up below its atlas
  // folder.
  path.assign(folder).append("/").append(spriteName);
  auto sprite = ResManager::getInstance().LoadSprite(path);
  // On a miss the image keeps the sprite it had.
  if (sprite) {
    image.sprite(std::move(sprite));
  } else {
    engine::Log::Info("spriteName=" + spriteName + ",folder=" + folder + "/");
  }
}

engine::Ref<engine::Transform> Util::RootPanel() { return RootSlot(); }

void Util::SetRootPanel(engine::Ref<engine::Transform> root) { RootSlot() = root; }

engine::GameObject* Util::LoadUi(const std::string& panelName) {
  engine::Transform* root = RootPanel().Get();
  engine::GameObject* panel = ResManager::getInstance().LoadUiTemplate(panelName);
  if (!panel) {
    engine::Log::Error("panel is null");
    return nullptr;
  }
  engine::Transform& transform = panel->transform();
  // Parented first, because the local placement set next counts from the parent.
  transform.SetParent(root, true);
  ResetPlacement(transform);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&transform)) rect->sizeDelta = glm::vec2(0.0f);
  return panel;
}

engine::GameObject* Util::LoadEffect(engine::Transform* parent, const std::string& effName, const glm::vec3& offset,
                                     const glm::vec3& scale) {
  engine::GameObject* effect = ResManager::getInstance().LoadEffTemplate(effName);
  if (!effect) return nullptr;
  engine::Transform& transform = effect->transform();
  transform.SetParent(parent, true);
  transform.localPosition(glm::vec3(0.0f) + offset);
  // A scale of exactly (0, 0, 0) stands for normal size; (0, 1, 1) is not all zero and is used as
  // given. Rotation is not set here, unlike for panels and models.
  transform.localScale(scale != glm::vec3(0.0f) ? scale : glm::vec3(1.0f));
  return effect;
}

engine::GameObject* Util::LoadEnemyModel(engine::Transform* root, const std::string& name) {
  engine::GameObject* model = ResManager::getInstance().LoadPlayerModelTemplate(name);
  if (!model) {
    engine::Log::Error("model is null,name=" + name);
    return nullptr;
  }
  model->transform().SetParent(root, true);
  ResetPlacement(model->transform());
  // Done before the animator check, so a model lacking an Animator still goes through this step
  // and is returned, only without the shared controller.
  AddEnemyAi(*model);
  auto* animator = model->GetComponent<engine::Animator>();
  if (!animator) {
    engine::Log::Error("animator is null,go=" + model->name());
    return model;
  }
  animator->runtimeAnimatorController(ResManager::getInstance().LoadEnemyAnimatorController());
  return model;
}

std::shared_ptr<const engine::AnimatorController> Util::LoadAnimatorControllerByNameAndFolder(
    const std::string& animName, const std::string& folder) {
  return ResManager::getInstance().LoadAnimatorControllerByName(animName, folder);
}

std::shared_ptr<const engine::AudioClip> Util::LoadAudio(const std::string& audioName) {
  return ResManager::getInstance().LoadAudio(audioName);
}

void Util::DoAnimByName(const engine::Ref<engine::Animator>& animator, std::string_view name, bool value) {
  if (animator) animator->SetBool(name, value);
}

void Util::DoAttackAnimByName(const engine::Ref<engine::Animator>& animator, std::string_view name) {
  if (animator) {
    engine::Log::Info({"UpdateEnemyAnimator.DamageCalculation=", animator->gameObject().name(), " (Animator)"});
  } else {
    engine::Log::Info("UpdateEnemyAnimator.DamageCalculation=null");
  }
  if (animator) animator->SetTrigger(name);
}

engine::TweenHandle Util::DoCamViewAnim(const engine::Ref<engine::Camera>& camera, float endValue, float duration) {
  if (!camera) return {};
  // Two yoyo loops: one to endValue, one back to the starting view. The duration is per loop, so
  // 0.2 seconds takes about 0.4 in all.
  return engine::DOFieldOfView(*camera, endValue, duration).SetLoops(2, engine::LoopType::Yoyo);
}

void Util::ChangeLayer(engine::GameObject* go, int layer) {
  if (!go) return;
  auto* canvas = go->GetComponent<engine::Canvas>();
  if (!canvas) canvas = &go->AddComponent<engine::Canvas>();
  // Without overrideSorting a nested canvas follows its parent's order, and the sortingOrder set
  // next would have no effect.
  canvas->overrideSorting(true);
  canvas->sortingOrder(layer);
}

void Util::AddClickListener(engine::GameObject* go, ClickListener::Action click) {
  if (ClickListener* listener = ListenerOf(go)) listener->click(std::move(click));
}

void Util::AddPermeateClickListener(engine::GameObject* go, ClickListener::Action click) {
  if (ClickListener* listener = ListenerOf(go)) listener->customClick(std::move(click));
}

// Up comes before down and both have the same type, so swapped arguments still compile.
void Util::AddUpDownListener(engine::GameObject* go, ClickListener::Action up, ClickListener::Action down) {
  if (ClickListener* listener = ListenerOf(go)) {
    listener->up(std::move(up));
    listener->down(std::move(down));
  }
}

std::string Util::GetMoneyShow(int money) {
  engine::Log::Info("money=" + std::to_string(money));
  // Amounts below 1000, negative ones included, are shown in full.
  if (money < 1000) return std::to_string(money);
  float val = 0.0f;
  std::string unit;
  if (money < 1000000) {
    val = static_cast<float>(money) / 1000.0f;
    unit = "K";
  } else if (money < 1000000000) {
    val = static_cast<float>(money) / 1000000.0f;
    unit = "M";
  } else {
    val = static_cast<float>(money) / 1000000000.0f;
    unit = "B";
  }
  // Cut, not rounded, to five characters with the point counted: 12345 becomes 12.345 and then
  // "12.34K", and 2147483647 becomes 2.147484 and then "2.147B". The value lies between 1 and 1000
  // here, so the format gives no exponent and the cut cannot remove whole digits.
  const std::string moneyStr = General(val).substr(0, 5);
  engine::Log::Info("_val=" + General(val) + ",unit=" + unit + ",moneyStr=" + moneyStr);
  return moneyStr + unit;
}

// The argument types pick the overload of Range: ints here, floats in GetRandomFloat. Both pass
// the bounds on in the order given, without checking that min is below max.
int Util::GetRandomInt(int min, int max) { return engine::Random::Range(min, max); }

float Util::GetRandomFloat(float min, float max) { return engine::Random::Range(min, max); }

}  // namespace game::util
