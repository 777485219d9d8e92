/*
 * Checks that one ResetAll undoes changes to process-wide state and that reset functions run in
 * the promised order. The first test applies a table of changes, resets once and asks each row
 * whether its state is fresh again. The second registers functions that append letters to a shared
 * string, whose content then shows the order of the calls.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "game/data/GameConfigMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/Util.h"

namespace {

using game::messenger::Messenger;

// One piece of process-wide state: how a case leaves it changed, and how a
// fresh process has it.
struct State {
  const char* what;
  std::function<void()> change;
  // May act as well as look: the late-files row announces the arrival itself to see whether a
  // forgotten callback still runs.
  std::function<bool()> fresh;
};

TEST(ProcessStateTest, ResetAllPutsBackWhatACaseLeftBehind) {
  engine::Application app;
  app.Scenes().CreateScene("t");
  engine::GameObject& root = engine::GameObject::Create("panelRoot");
  // Read before the change, so the value found at the start serves as the fresh one; the row then
  // stores its opposite.
  const bool showAudio = game::GameConfigMgr::getInstance().ShowAudio();
  bool lateCallbackRan = false;
  const State states[] = {
      {"a stored preference", [] { engine::Prefs::SetInt("SelfMoney", 99); },
       [] { return !engine::Prefs::HasKey("SelfMoney"); }},
      {"the clock", [&] { app.RunFrame(0.5f); }, [] { return engine::Time::frameCount() == 0; }},
      {"the time scale", [] { engine::Time::timeScale(0.0f); }, [] { return engine::Time::timeScale() == 1.0f; }},
      {"the asset root", [] { engine::Resources::SetRoot("/elsewhere"); },
       [] { return engine::Resources::Root() == "assets"; }},
      {"a bus listener", [&] { Messenger::AddListener(game::messenger::EventType::SHOW_MAINUI,
                                                     game::messenger::Callback<>::Bind(&app, 1, [] {})); },
       [] { return !Messenger::HasEntry(game::messenger::EventType::SHOW_MAINUI); }},
      {"the panel root", [&] { game::util::Util::SetRootPanel(engine::RefTo(root.transform())); },
       [] { return !game::util::Util::RootPanel(); }},
      {"a manager", [&] { game::GameConfigMgr::getInstance().ShowAudio(!showAudio); },
       [&] { return game::GameConfigMgr::getInstance().ShowAudio() == showAudio; }},
      {"a callback waiting for late files",
       [&] {
         // The files are announced as late first, so that the callback has something to wait for.
         engine::Resources::ExpectLateFiles();
         engine::Resources::WhenLateFilesArrive([&] { lateCallbackRan = true; });
       },
       [&] {
         // Fired after the reset: a callback that had survived it would run now and set the flag.
         engine::Resources::LateFilesArrived();
         return !lateCallbackRan;
       }},
  };
  // All changes are made before the single reset, so one call has to undo them together.
  for (const State& state : states) state.change();
  engine::ProcessState::ResetAll();
  for (const State& state : states) EXPECT_TRUE(state.fresh()) << state.what;
}

// Registrations last for the process, so what they touch must too.
std::string& Order() {
  static std::string order;
  return order;
}

TEST(ProcessStateTest, ResetsRunLatestRegisteredFirstAndMayRegisterMore) {
  engine::ProcessState::OnReset([] { Order() += "a"; });
  engine::ProcessState::OnReset([] {
    Order() += "b";
    // The static makes the registration happen once; without it each reset would add another "c".
    [[maybe_unused]] static const bool once = engine::ProcessState::OnReset([] { Order() += "c"; });
  });
  // Cleared before each run, so only the letters of that run are compared.
  Order().clear();
  engine::ProcessState::ResetAll();
  EXPECT_EQ(Order(), "ba");  // the one registered during the run waits for the next
  Order().clear();
  engine::ProcessState::ResetAll();
  // "c" was registered last, during the first run, so it now comes first, before "b" and "a".
  EXPECT_EQ(Order(), "cba");
}

}  // namespace
