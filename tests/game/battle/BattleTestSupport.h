/*
 * Runs the real battle code against the shipped configuration and lets a test ask afterwards what
 * it did. The fixture's SetUp points the engine at the assets, resets shared state, installs the
 * audio backend and subscribes the bus log last of all. What the test then triggers can be read
 * back from three places: broadcasts from the bus log, messages from the log capture and started
 * clips from the audio backend. Managers, messenger and asset root are process-wide, so TearDown
 * resets or restores them for whatever test runs next.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/io/Prefs.h"
#include "game/battle/BattleComponents.h"
#include "game/battle/DamageCalculation.h"
#include "game/data/GameConfigMgr.h"
#include "game/shell/AudioMgr.h"
#include "game/shell/EventType.h"
#include "game/shell/Messenger.h"
#include "game/shell/ResManager.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/Util.h"

namespace game {
// Hit-point payloads read as "from>to/maximum" in failed expectations.
inline void PrintTo(const HpChange& change, std::ostream* out) {
  *out << change.from << '>' << change.to << '/' << change.maximum << (change.animate ? " animated" : " at once");
}
}  // namespace game

namespace battle_test {

using game::messenger::Callback;
using game::messenger::EventType;
using game::messenger::Messenger;

// Writes down the battle's broadcasts in order as "name" or "name:payload"; the bar events' payloads go to `bars`.
class BusLog {
 public:
  // An event that is not subscribed here is not recorded, so a test that expects an empty list
  // says nothing about it.
  BusLog() {
    Plain(EventType::HIDE_MAINUI_POWER_IMG);
    Plain(EventType::SHOW_ENEMY_ATTACKED_EFF);
    Plain(EventType::SHOW_SELF_ATTACKED_EFF);
    Plain(EventType::REFRESH_MAINUI_UI_STATUS);
    Plain(EventType::SHOW_MAINUI_WEAKEN);
    Plain(EventType::RELOAD_MAINUI_HEAD_IMG);
    Plain(EventType::FIGHT_WON);
    Plain(EventType::FIGHT_LOST);
    Flag(EventType::MAINUI_SHOW_POWER);
    Bar(EventType::REFRESH_MAINUI_ENEMYPLAYER_HP);
    Bar(EventType::REFRESH_MAINUI_SELFPLAYER_HP);
    Messenger::AddListener(EventType::SHOW_PEOPLES_ANIM,
                           Callback<game::CrowdMood>::Bind(this, tag_++, [this](game::CrowdMood mood) {
                             Note(EventType::SHOW_PEOPLES_ANIM + ":" + std::to_string(static_cast<int>(mood)));
                           }));
  }
  // The callbacks hold this object's address, so a copy would receive nothing while they went on
  // writing to the original.
  BusLog(const BusLog&) = delete;
  BusLog& operator=(const BusLog&) = delete;

  std::vector<std::string> events;
  std::vector<game::HpChange> bars;  // what each bar update carried

  // Compares the whole entry, payload included: asking for "X" does not find "X:true".
  bool Has(const std::string& event) const {
    for (const std::string& e : events) {
      if (e == event) return true;
    }
    return false;
  }
  int Count(const std::string& event) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const std::string& e : events) n += e == event;
    return n;
  }

 private:
  void Note(const std::string& event) { events.push_back(event); }
  void Plain(const std::string& name) {
    Messenger::AddListener(name, Callback<>::Bind(this, tag_++, [this, name] { Note(name); }));
  }
  void Flag(const std::string& name) {
    Messenger::AddListener(name, Callback<bool>::Bind(this, tag_++, [this, name](bool value) {
                             Note(name + ":" + (value ? "true" : "false"));
                           }));
  }
  // Splits a bar update in two: the full change goes to bars, only the animate flag to events. An
  // animated change from 100 to 85 leaves "name:true" in events and the numbers in bars.
  void Bar(const std::string& name) {
    Messenger::AddListener(name, Callback<game::HpChange>::Bind(this, tag_++, [this, name](game::HpChange change) {
                             bars.push_back(change);
                             Note(name + ":" + (change.animate ? "true" : "false"));
                           }));
  }
  // Goes up with each subscription, so no two callbacks of this log are bound with the same tag.
  int tag_ = 0;
};

// The shipped assets as the asset root, fresh managers and bus, in-memory
// preferences, a recording audio backend and one empty scene for every test.
class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* assets = std::getenv("TAPBRAWL_ASSETS");
    // FAIL returns from SetUp at once with ready_ still false, which makes TearDown leave the
    // shared state alone.
    if (!assets || !*assets) FAIL() << "TAPBRAWL_ASSETS is not set";
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(assets);
    engine::Prefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    ResetManagers();
    Messenger::ResetForTests();
    // Controllers and clips cached under another asset root must not be handed to this test.
    engine::AnimatorController::ClearCache();
    engine::AnimationClip::ClearCache();
    engine::RegisterAnimComponents();
    engine::RegisterAudioComponents();
    game::RegisterShellComponents();
    game::RegisterBattleComponents();
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // Taken before the move, which leaves backend empty. The pointer does not own the object; it
    // serves to read and clear the recorded events.
    audio_ = backend.get();
    engine::AudioSystem::Install(std::move(backend));
    // A fixed seed makes the random choices repeat from run to run.
    engine::Random::Seed(7);
    app.Scenes().CreateScene("t");
    game::GameConfigMgr::getInstance().Init();
    game::ResManager::getInstance().Init();
    game::AudioMgr::getInstance().Init();
    // Created after the messenger reset and the managers' Init, so nothing broadcast during setup
    // shows up in a test's expectations.
    bus = std::make_unique<BusLog>();
    ready_ = true;
  }
  void TearDown() override {
    if (!ready_) return;
    bus.reset();
    app.Scenes().UnloadAll();
    Messenger::ResetForTests();
    ResetManagers();
    engine::Resources::SetRoot(previousRoot_);
  }

  static game::DamageCalculation& Referee() { return game::DamageCalculation::getInstance(); }
  static game::GameConfigMgr& Config() { return game::GameConfigMgr::getInstance(); }

  void Frame() { app.RunFrame(1.0f / 60.0f); }
  // Thirty frames are half a simulated second; a count of zero or less runs none.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // Names of the clips started on the sound-effect source, in order.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> names;
    for (const engine::AudioEvent& e : audio_->Events()) {
      // Only starts count, and a clip path is cut to its last component, so "a/b" is listed as
      // "b".
      if (e.kind != engine::AudioEvent::Kind::Play) continue;
      names.push_back(std::filesystem::path(e.clip).filename().string());
    }
    return names;
  }
  void ClearSounds() { audio_->Clear(); }

  // Whether the panel loader was asked for `panel` (it logs the lower-case path first).
  // The referee reports the end of a fight; the panels layer opens its panel.
  bool Reported(const std::string& event) const { return bus->Has(event); }

  engine::Application app;
  // Constructed with the fixture, so it already exists when SetUp runs.
  engine::Log::Capture log;
  std::unique_ptr<BusLog> bus;

 private:
  // Called at both ends of a test, so that neither another suite's state nor this test's own
  // carries over. The root panel goes too, since it belongs to a scene that does not outlast its
  // test.
  static void ResetManagers() {
    game::BaseMgr<game::DamageCalculation>::ResetForTests();
    game::BaseMgr<game::GameConfigMgr>::ResetForTests();
    game::BaseMgr<game::ResManager>::ResetForTests();
    game::BaseMgr<game::AudioMgr>::ResetForTests();
    game::util::Util::SetRootPanel(nullptr);
  }

  engine::NullAudioBackend* audio_ = nullptr;
  std::filesystem::path previousRoot_;
  bool ready_ = false;
};

}  // namespace battle_test
