#pragma once

#include <string>
#include <vector>

namespace game {

class GameConfigMgr;

// The assets the game cannot play a fight without: the arena scene, the
// start screen's layout with every widget it binds, the fighters' models
// with the nodes their clips move, the animator controllers of the fighters
// and the camera with the parameters the fight sets, and every clip they
// play with its length (the clips' events drive each fight from blow to
// blow). Start-up checks them all once, after the configuration is read and
// before the first frame, and a missing or broken one ends the run with
// exit status 1 naming its file. Every other asset (panels, sprites, sounds,
// effects, the spectators' motions) may be missing or broken: it is logged
// when it is used and the game carries on without it.
class RequiredAssets {
 public:
  // The arena scene that start-up loads beside the boot scene.
  static constexpr const char* kArenaScene = "D_senes_01";
  // Where the spectators' models live; the arena places them.
  static constexpr const char* kSpectatorFolder = "3d/guanzhong/";
  // The start screen's layout, which the boot scene places.
  static constexpr const char* kMainScreen = "ui/main/mainuiPanel";

  // Throws a std::runtime_error naming the first file that is missing or
  // malformed. `config` names the opponents' and the bosses' models.
  static void Check(const GameConfigMgr& config);

  // The resource paths of the controllers checked, in order.
  static std::vector<std::string> Controllers();
  // The resource paths of the fighters' models checked: the player's, then
  // every opponent and boss `config` names, each once.
  static std::vector<std::string> Models(const GameConfigMgr& config);
};

}  // namespace game
