#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shell/Messenger.h"
#include "game/ui/panels/ResultTrack.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The panel that closes every fight. The battle opens it after a win, the
// revive panel after a declined loss; the fight was won exactly when the
// player has hit points left. It shows the win or loss headline and crown,
// the level with the opponent's name, a track of the last opponents and the
// ones ahead, and the coins earned. Opening it first has the fight recorded
// (FightOutcome: after a win the history, boss index and level, and the
// coins it owes, in one transaction, so a game killed with the panel open
// keeps them all and pays the coins at the next launch), then shows what
// the record returned.
//
// The doubling button asks for a video (kind 4); when it has paid out only
// the collect button is left, and it pays twice the coins. Otherwise the
// "no thanks" link shows after three seconds and pays the plain amount.
// Collecting pays once, returns the battle to its start screen, has the
// next opponent loaded and asks for an interstitial.
//
// There is no again button: collecting already leads to the next fight's
// start screen, where the coins can be spent first.
//
// Layout nodes (below "HuiHeEndPanel"), each named after its field:
// btnDoubleGet/imgDoubleGet, btnGetReward/imgGetReward, noThanks, money,
// shouyiTxt, myMoneyIcon, bossName, bigFaceShow, bigFaceNotShow,
// winImgs0-1, huangGuans0-1, txtImg0-1, winSlider with winHeads0-5 (each
// holding winFaces<j> and winLvs<j>), loseSlider with heads0-5 (faces<j>,
// lvs<j>).
class HuiHeEndPanel : public engine::Component {
 public:
  // Seconds before the "no thanks" link shows.
  static constexpr float kNoThanksDelay = 3.0f;
  // Where the win track comes to rest (local x), and how long it takes.
  static constexpr float kWinSliderX = -150.0f;
  static constexpr float kWinSliderSeconds = 1.0f;
  // One turn of the light behind the headline, in seconds.
  static constexpr float kLightTurnSeconds = 16.0f;

  // btnDoubleGet: asks for the doubling video.
  void OnDoubleGet();
  // GAME_OVER_DOUBLE_MONEY: the doubling video paid out; only the collect
  // button is left and the coins shown are doubled. Later calls do nothing.
  void ShowDoubleGet();
  // noThanks: collects the plain amount.
  void OnBackToGame();
  // btnGetReward: collects twice the amount, once the doubling video paid out.
  void OnGetReward();

  // The coins this fight pays before any doubling.
  int currGetMoney() const { return currGetMoney_; }
  // Whether the panel shows a won fight.
  bool won() const { return won_; }

  // Binds each widget to the layout node named after it (WidgetIndex); a
  // missing one fails the panel's load.
  void Load(const engine::Fields& fields) override;

 protected:
  // Shows the fight and records it (see the class comment).
  void Awake() override;
  void OnDestroy() override;

 private:
  // The heads of the opponent just fought.
  struct Opponent {
    std::string medium, big, gray, name;
  };
  Opponent CurrentOpponent() const;

  void ShowLanguage();
  void ShowHead(const Opponent& opponent, const std::vector<config::GameHistory>& history);
  void ShowTracks();
  void ShowMoney();
  void ShowSliderFace();
  void ShowBossName(const Opponent& opponent);
  void ShowWinImg();
  void SendLevelEndEvent() const;
  // The light behind the headline turns slowly while the panel is open.
  void SpinLight();
  void AddListener();
  // Pays `factor` times the coins, then leaves for the next start screen.
  void Collect(int factor);
  engine::Routine TimeToShowNo();

  engine::Ref<engine::Button> btnGetReward;
  engine::Ref<engine::Button> btnDoubleGet;
  engine::Ref<engine::Image> imgGetReward, imgDoubleGet;
  engine::Ref<engine::Text> shouyiTxt, noThanks, money, bossName;
  std::vector<engine::Ref<engine::Image>> winImgs, huangGuans, txtImg;
  engine::Ref<engine::GameObject> winSlider, loseSlider;
  std::vector<engine::Ref<engine::Image>> faces, winFaces;
  std::vector<engine::Ref<engine::Text>> lvs, winLvs;
  std::vector<engine::Ref<engine::GameObject>> heads, winHeads;
  engine::Ref<engine::Image> bigFaceNotShow, bigFaceShow, myMoneyIcon;

  int currGetMoney_ = 0;
  int level_ = 1;           // the level just fought
  bool boss_ = false;       // it was a boss level
  bool won_ = false;
  bool doubled_ = false;    // the doubling video paid out
  bool collected_ = false;  // the coins were paid; the panel is going
  messenger::Subscription listener_;  // GAME_OVER_DOUBLE_MONEY while the panel lives
};

}  // namespace game
