/*
 * Gives UI tests a running game and short helpers to drive it and look into it. SetUp builds a
 * session in a directory of its own, Boot then loads the game with the chosen options, and
 * TearDown destroys it. Frame, Seconds and RunUntil move the game on, while the path helpers find
 * UI nodes by name. Because SetUp does not boot, a test can store its starting progress first.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "host/AdHost.h"
#include "tests/support/GameSession.h"

namespace ui_test {

using tapbrawl_test::GameSession;

// A fixture around GameSession: each test plays its own fresh game.
class GameSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* assets = std::getenv("TAPBRAWL_ASSETS");
    // FAIL returns from SetUp at once, so no session is built without an asset path.
    if (!assets || !*assets) FAIL() << "TAPBRAWL_ASSETS is not set";
    // The process id keeps parallel test processes apart, and the counter keeps sessions within
    // one process apart.
    session_ = std::make_unique<GameSession>(
        assets, std::filesystem::temp_directory_path() /
                    ("tapbrawl-ui-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions_)));
  }
  void TearDown() override { session_.reset(); }

  static void StoreReturningPlayer(int level) { GameSession::StoreReturningPlayer(level); }
  void Boot(bool adsAvailable = true, std::optional<game::LanguageType> language = std::nullopt,
            std::optional<game::ProductType> product = std::nullopt) {
    GameSession::Options options;
    options.adsAvailable = adsAvailable;
    options.language = language;
    options.product = product;
    // A failed assertion leaves this helper but not the calling test.
    ASSERT_TRUE(session_->Boot(options)) << "the arena loads";
  }

  void Frame() { session_->Frame(); }
  void Seconds(float seconds) { session_->Seconds(seconds); }
  bool RunUntil(const std::function<bool()>& done, float seconds = 30.0f) { return session_->RunUntil(done, seconds); }
  engine::GameObject* Ui(const std::string& path) const { return session_->Ui(path); }
  bool Shown(const std::string& path) const { return session_->Shown(path); }
  template <class T>
  T& Widget(const std::string& path) const {
    return session_->Widget<T>(path);
  }
  std::string TextAt(const std::string& path) const { return Widget<engine::Text>(path).text(); }
  void Tap(const std::string& path) { ASSERT_TRUE(session_->Tap(path)) << "no UI node at " << path; }

  game::MainUiPanel& Screen() const { return session_->Screen(); }
  static game::DamageCalculation& Referee() { return game::DamageCalculation::getInstance(); }
  static game::GameConfigMgr& Progress() { return game::GameConfigMgr::getInstance(); }
  static host::AdHost& Ads() { return *host::AdHost::Current(); }

  // Built with the fixture, before SetUp, so lines logged while booting can be counted too.
  engine::Log::Capture log;

 private:
  static inline int sessions_ = 0;
  std::unique_ptr<GameSession> session_;
};

}  // namespace ui_test
