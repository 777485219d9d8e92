#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameSessionTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/OwedCoins.h"
#include "game/sdk/AnalyticsService.h"
#include "host/AnalyticsSdk.h"

namespace ui_test {

// Whole fights played to their end through the real game, for the panels
// that come between fights: a returning player whose blows knock out at
// once (or whose opponent does), the analytics the run reported, and the
// stored preferences carried over to a new launch.
class BetweenFightsTest : public GameSessionTest {
 protected:
  static constexpr const char* kStart = "mainuiPanel/toBattleTouch";
  static constexpr const char* kGauge = "mainuiPanel/power/powerTouch";

  // A returning player at `level` who wins the next fight with one blow.
  static void StoreWinner(int level) {
    StoreReturningPlayer(level);
    engine::Prefs::SetInt("self_power_value", 1000000);
  }
  // A returning player at `level` whose opponent knocks them out at its first blow.
  static void StoreLoser(int level) {
    StoreReturningPlayer(level);
    engine::Prefs::SetInt("self_power_value", 1);
    engine::Prefs::SetInt("enemy_power_value", 1000000);
  }

  // From the lobby through one blow at full strength to the panel `panel`.
  void FightUntil(const std::string& panel) {
    Tap(kStart);
    StrikeAtFullStrength();
    ASSERT_TRUE(RunUntil([&] { return Ui(panel) != nullptr; }, 40.0f)) << panel << " opens at the fight's end";
  }
  // Waits for the player's swing and taps the gauge at the top of its arc.
  void StrikeAtFullStrength() {
    ASSERT_TRUE(RunUntil([this] { return Screen().IsSwinging(); })) << "the gauge swings";
    ASSERT_TRUE(RunUntil([this] { return Screen().currAngle() <= -53.0f; }, 5.0f));
    eventsAtStrike = Events().size();
    Tap(kGauge);
  }
  void WinFight() { FightUntil("HuiHeEndPanel"); }
  void LoseFight() { FightUntil("KeepFightingPanel"); }

  // The analytics event ids the run has reported so far, in order.
  static std::vector<std::string> Events() {
    std::vector<std::string> ids;
    auto* sdk = dynamic_cast<host::AnalyticsSdk*>(game::AnalyticsService::Current());
    if (!sdk) return ids;
    std::ifstream in(sdk->file());
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (event.is_object() && event.contains("id")) ids.push_back(event["id"].get<std::string>());
    }
    return ids;
  }
  // The events after the first `from`, without the advert steps' own and
  // the start screen's.
  static std::vector<std::string> EventsSince(std::size_t from) {
    std::vector<std::string> all = Events();
    std::vector<std::string> later;
    for (std::size_t i = from; i < all.size(); ++i) {
      const std::string& id = all[i];
      if (id == "click_all_ad" || id == "adltv" || id.rfind("click_reward", 0) == 0 || id.rfind("show_reward", 0) == 0 ||
          id.rfind("finish_reward", 0) == 0 || id.rfind("start_user_lv", 0) == 0) {
        continue;
      }
      later.push_back(id);
    }
    return later;
  }

  // The stored preferences, as a killed game leaves them on disk (every
  // write is on disk when its setter returns).
  // How many analytics events were reported when the last blow was struck.
  std::size_t eventsAtStrike = 0;

  static std::vector<std::pair<std::string, engine::PrefValue>> StoredPrefs() { return engine::Prefs::Backend().All(); }
  // A new launch of the game over `stored`.
  void Relaunch(const std::vector<std::pair<std::string, engine::PrefValue>>& stored) {
    TearDown();
    SetUp();
    for (const auto& [key, value] : stored) engine::Prefs::Backend().Set(key, value);
    Boot();
  }

  std::string SpriteAt(const std::string& path) const {
    const auto& sprite = Widget<engine::Image>(path).sprite();
    return sprite ? sprite->name() : "";
  }
  // Whether the picture at `path` shows the sprite `name` (a resource path ending in it).
  bool ShowsSprite(const std::string& path, const std::string& name) const {
    const std::string shown = SpriteAt(path), tail = "/" + name;
    return shown.size() >= tail.size() && shown.compare(shown.size() - tail.size(), tail.size(), tail) == 0;
  }
};

}  // namespace ui_test
