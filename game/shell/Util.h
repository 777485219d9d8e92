#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "game/shell/ClickListener.h"

namespace engine {
class Animator;
class AnimatorController;
class AudioClip;
class Camera;
class GameObject;
class Image;
}  // namespace engine

namespace game::util {

// The helpers the whole game calls: sprites, panels, effects, opponent
// models, animator parameters, taps, coin text and random numbers. The
// configuration lookups live beside the data layer.
class Util {
 public:
  // Shows the sprite "<folder>/<spriteName>" of the atlas in `image`; a
  // missing sprite is logged and leaves the image as it was.
  static void SetSprite(engine::Image& image, const std::string& spriteName, const std::string& folder);

  // The UI root that panels open under (held for the battle referee, which
  // forwards its RootPanel to these); null until the battle scene sets it.
  static engine::Ref<engine::Transform> RootPanel();
  static void SetRootPanel(engine::Ref<engine::Transform> root);

  // Opens the panel `panelName` under the UI root with zeroed placement and
  // size delta. Valid for this call (keep a Ref); nullptr after the error
  // "panel is null" when there is no such panel.
  static engine::GameObject* LoadUi(const std::string& panelName);
  // Spawns the effect `effName` under `parent` at `offset`, scaled by
  // `scale` or by one when `scale` is all zero. nullptr when it is missing.
  static engine::GameObject* LoadEffect(engine::Transform* parent, const std::string& effName,
                                        const glm::vec3& offset, const glm::vec3& scale);
  // Spawns the opponent model `name` under `root` with an EnemyAI and the
  // opponents' animator controller. nullptr when the model is missing.
  static engine::GameObject* LoadEnemyModel(engine::Transform* root, const std::string& name);
  static std::shared_ptr<const engine::AnimatorController> LoadAnimatorControllerByNameAndFolder(
      const std::string& animName, const std::string& folder);
  static std::shared_ptr<const engine::AudioClip> LoadAudio(const std::string& audioName);

  // Sets the animator's bool parameter; a null animator is ignored.
  static void DoAnimByName(const engine::Ref<engine::Animator>& animator, std::string_view name, bool value);
  // Logs the animator, then fires its trigger parameter `name`.
  static void DoAttackAnimByName(const engine::Ref<engine::Animator>& animator, std::string_view name);
  // Tweens the camera's field of view to `endValue` over `duration` and back.
  static engine::TweenHandle DoCamViewAnim(const engine::Ref<engine::Camera>& camera, float endValue,
                                           float duration);
  // Makes `go` draw on its own canvas at sorting order `layer`.
  static void ChangeLayer(engine::GameObject* go, int layer);

  // Tap bindings on `go`'s ClickListener (added when missing); a second
  // binding of the same kind replaces the first; a null `go` logs "go is null".
  static void AddClickListener(engine::GameObject* go, ClickListener::Action click);
  static void AddPermeateClickListener(engine::GameObject* go, ClickListener::Action click);
  static void AddUpDownListener(engine::GameObject* go, ClickListener::Action up, ClickListener::Action down);

  // The abbreviated coin text: 999, 1K, 1.5K, 12.34K, 1.234M, -5.
  static std::string GetMoneyShow(int money);
  // Uniform in [min, max) from the shared generator.
  static int GetRandomInt(int min, int max);
  // Uniform in [min, max], both ends included.
  static float GetRandomFloat(float min, float max);
};

}  // namespace game::util
