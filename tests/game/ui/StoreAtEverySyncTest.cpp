#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "BetweenFightsTest.h"
#include "engine/io/SqlitePrefs.h"
#include "engine/ui/InputField.h"
#include "game/shell/Util.h"
#include "tests/support/KillAtSync.h"

// Every player action changes the stored progress in one transaction: a game
// killed right after any disk sync the action makes leaves the store wholly
// as it was before the action or wholly as it is after it, never half-way
// (the coins paid but the level not raised, the level raised without its
// power gain). Each action is played in a forked child over a real store,
// once to count its syncs and then once killed after each of them.
namespace ui_test {
namespace {

namespace fs = std::filesystem;
using tapbrawl_test::KillAtSync;

const std::string kStart = "mainuiPanel/toBattleTouch";
const std::string kGauge = "mainuiPanel/power/powerTouch";
const std::string kTiliUpgrade = "mainuiPanel/attrRoot/bottonGroup/bottomLeftGroup";
const std::string kPowerUpgrade = "mainuiPanel/attrRoot/bottonGroup/bottomRightGroup";
const std::string kResult = "HuiHeEndPanel/";
const std::string kRevive = "KeepFightingPanel/card/";
const std::string kAirdrop = "KongTouJiangLiPanel/card/";

class StoreAtEverySyncTest : public BetweenFightsTest {
 public:
  // Starts a fight and runs to the moment the swinging pointer passes `angle`.
  void StartAndSwingTo(float angle) {
    Tap(kStart);
    ASSERT_TRUE(RunUntil([this] { return Screen().IsSwinging(); })) << "the gauge swings";
    ASSERT_TRUE(RunUntil([&] { return Screen().currAngle() <= angle; }, 5.0f));
  }
  void Watch() {
    ASSERT_TRUE(Ads().Showing()) << "the video plays";
    Ads().Reward();
    Frame();
  }
  void TapThere(const std::string& path) { Tap(path); }
  bool Until(const std::function<bool()>& done, float seconds = 30.0f) { return RunUntil(done, seconds); }
  bool IsShown(const std::string& path) const { return Shown(path); }
  void Wait(float seconds) { Seconds(seconds); }
  void Open(const std::string& panel) { game::util::Util::LoadUi(panel); }
  void Type(const std::string& path, const std::string& text) {
    Widget<engine::InputField>(path).text(text);
  }
  void WinTheFight() { WinFight(); }
  void LoseTheFight() { LoseFight(); }
  void OpenGift() { Screen().lobby().HideLiBao(); }

 protected:
  // One action: the progress stored before the game starts, what is played
  // before the action (unwatched), and the action itself.
  struct Action {
    const char* name;
    std::function<void()> store;
    std::function<void(StoreAtEverySyncTest&)> before;
    std::function<void(StoreAtEverySyncTest&)> act;
  };

  // The stored values, one "key type value" line each, in key order.
  static std::string Stored(const engine::PrefsBackend& prefs) {
    std::ostringstream out;
    for (const auto& [key, value] : prefs.All()) {
      out << key << ' ';
      if (const int* number = std::get_if<int>(&value)) {
        out << "int " << *number;
      } else if (const float* real = std::get_if<float>(&value)) {
        out << "float " << *real;
      } else {
        out << "string " << std::get<std::string>(value).size() << ':' << std::get<std::string>(value);
      }
      out << '\n';
    }
    return out.str();
  }
  static void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }
  static std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Plays `action` in a child over a fresh store in `dir`, killed right
  // after its `killAt`th sync (0: played to its end). The child leaves the
  // store as it was before the action in dir/before, and, played to the
  // end, as it is after in dir/after with the syncs counted in dir/syncs.
  // Answers the child's wait status.
  int Play(const Action& action, const fs::path& dir, int killAt) {
    fs::create_directories(dir);
    std::cout.flush();
    const pid_t child = fork();
    if (child == 0) {
      // Failures the test had before the fork are not the child's.
      const auto failures = [start = Parts()] { return Parts() != start; };
      engine::Prefs::SetBackend(engine::SqlitePrefs::OpenOrRecover(dir / "data"));
      action.store();
      Boot();
      action.before(*this);
      if (failures()) _exit(2);
      WriteText(dir / "before", Stored(engine::Prefs::Backend()));
      KillAtSync::Arm(killAt);
      action.act(*this);
      const int syncs = KillAtSync::Count();
      if (failures()) _exit(2);
      WriteText(dir / "after", Stored(engine::Prefs::Backend()));
      WriteText(dir / "syncs", std::to_string(syncs));
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }

  static int Parts() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  }

  // What a new launch finds in the store of `dir`.
  static std::string Found(const fs::path& dir) {
    engine::Log::Capture quiet;
    auto prefs = engine::SqlitePrefs::OpenOrRecover(dir / "data");
    return prefs->Health() == engine::PrefsHealth::Saving ? Stored(*prefs) : "(not a healthy store)";
  }
};

TEST_F(StoreAtEverySyncTest, AGameKilledAtAnySyncOfAnActionKeepsTheStoreWhollyBeforeOrAfterIt) {
  const auto returning = [](int level, int money) {
    return [=] {
      StoreReturningPlayer(level);
      engine::Prefs::SetInt("self_money", money);
      engine::Prefs::SetInt("self_tililevel", 2);
      engine::Prefs::SetInt("self_powerlevel", 2);
    };
  };
  const auto nothing = [](StoreAtEverySyncTest&) {};
  const std::vector<Action> actions = {
      {"stamina bought with coins", returning(4, 134), nothing, [](auto& t) { t.TapThere(kTiliUpgrade); }},
      {"power bought with coins", returning(4, 134), nothing, [](auto& t) { t.TapThere(kPowerUpgrade); }},
      {"stamina by video", returning(4, 0), nothing,
       [](auto& t) {
         t.TapThere(kTiliUpgrade);
         t.Watch();
       }},
      {"power by video", returning(4, 0), nothing,
       [](auto& t) {
         t.TapThere(kPowerUpgrade);
         t.Watch();
       }},
      {"boost", returning(4, 0), [](auto& t) { t.StartAndSwingTo(0.0f); },
       [](auto& t) {
         t.TapThere("mainuiPanel/freeUpRoot");
         t.Watch();
       }},
      {"weaken", returning(4, 0),
       [](auto& t) {
         t.StartAndSwingTo(-10.0f);
         t.TapThere(kGauge);
         ASSERT_TRUE(t.Until([&] { return t.IsShown("mainuiPanel/weakenRoot"); }));
       },
       [](auto& t) {
         t.TapThere("mainuiPanel/weakenRoot");
         t.Watch();
         t.Wait(2.0f);
       }},
      {"developer panel: reset", returning(4, 134), [](auto& t) { t.Open("GameCdkPanel"); },
       [](auto& t) { t.TapThere("GameCdkPanel/clearMsg"); }},
      {"developer panel: set coins", returning(4, 134),
       [](auto& t) {
         t.Open("GameCdkPanel");
         t.Type("GameCdkPanel/inputTxt", "500");
       },
       [](auto& t) { t.TapThere("GameCdkPanel/setMoney"); }},
      {"a won fight", [] { StoreWinner(4); }, [](auto& t) { t.StartAndSwingTo(-53.0f); },
       [](auto& t) {
         t.TapThere(kGauge);
         ASSERT_TRUE(t.Until([&] { return t.IsShown("HuiHeEndPanel"); }, 40.0f));
         t.Wait(0.1f);
       }},
      {"its collect", [] { StoreWinner(4); },
       [](auto& t) {
         t.WinTheFight();
         t.Wait(3.5f);
       },
       [](auto& t) {
         t.TapThere(kResult + "noThanks");
         t.Wait(0.1f);
       }},
      {"the doubled reward", [] { StoreWinner(4); },
       [](auto& t) {
         t.WinTheFight();
         t.Wait(1.0f);
       },
       [](auto& t) {
         t.TapThere(kResult + "btnDoubleGet");
         t.Watch();
         t.TapThere(kResult + "btnGetReward");
         t.Wait(0.1f);
       }},
      {"a lost fight, the revive declined", [] { StoreLoser(4); }, [](auto& t) { t.LoseTheFight(); },
       [](auto& t) {
         t.TapThere(kRevive + "btnClose");
         ASSERT_TRUE(t.Until([&] { return t.IsShown("HuiHeEndPanel"); }));
         t.Wait(0.1f);
       }},
      {"the revive", [] { StoreLoser(4); }, [](auto& t) { t.LoseTheFight(); },
       [](auto& t) {
         t.TapThere(kRevive + "btnShowGuangGao");
         t.Watch();
         t.Wait(1.0f);
       }},
      // The airdrop owes its package at the video's reward and pays it 0.3 s
      // later: two moments, each whole on its own.
      {"the airdrop's video", returning(6, 40), [](auto& t) { t.OpenGift(); },
       [](auto& t) {
         t.TapThere(kAirdrop + "btnGetJL");
         t.Watch();
       }},
      {"the airdrop's payment", returning(6, 40),
       [](auto& t) {
         t.OpenGift();
         t.TapThere(kAirdrop + "btnGetJL");
         t.Watch();
       },
       [](auto& t) { t.Wait(0.5f); }},
  };

  std::string pattern = (fs::temp_directory_path() / "tapbrawl-syncs-XXXXXX").string();
  const fs::path base = mkdtemp(pattern.data());
  for (const Action& action : actions) {
    const fs::path whole = base / action.name / "whole";
    const int status = Play(action, whole, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << action.name << ": played to its end";
    const std::string before = ReadText(whole / "before");
    const std::string after = ReadText(whole / "after");
    const int syncs = std::stoi(ReadText(whole / "syncs"));
    EXPECT_EQ(Found(whole), after) << action.name << ": the store holds what the game reported";

    std::string states;
    for (int n = 1; n <= syncs; ++n) {
      const fs::path killed = base / action.name / std::to_string(n);
      const int killedStatus = Play(action, killed, n);
      ASSERT_TRUE(WIFSIGNALED(killedStatus) && WTERMSIG(killedStatus) == SIGKILL)
          << action.name << ": killed at sync " << n << " of " << syncs << " (wait status " << killedStatus << ")";
      ASSERT_EQ(ReadText(killed / "before"), before) << action.name << ": every run starts alike";
      const std::string found = Found(killed);
      const char* state = found == before ? "before" : found == after ? "after" : "neither";
      states += std::string(states.empty() ? "" : ", ") + state;
      EXPECT_TRUE(found == before || found == after)
          << action.name << ", killed after sync " << n << " of " << syncs << ", left\n"
          << found << "which is neither the store before the action\n"
          << before << "nor after it\n"
          << after;
    }
    std::cout << "[ store    ] " << action.name << ": " << syncs << " syncs; killed after each: "
              << (states.empty() ? "-" : states) << '\n';
  }
  std::error_code ignored;
  fs::remove_all(base, ignored);
}

}  // namespace
}  // namespace ui_test
