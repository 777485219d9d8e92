#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Resources.h"
#include "game/data/ConfigTables.h"
#include "game/data/ConfigUtil.h"
#include "game/data/Formulas.h"
#include "game/data/NumberText.h"

// The configuration the game ships with: it loads, it holds every record the
// game looks up, and its tuning keeps the promises of docs/tuning.md.
namespace {

using game::Formulas;
using game::config::ConfigTables;
using game::config::NumberText;

class ShippedConfigTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* assets = std::getenv("TAPBRAWL_ASSETS");
    if (!assets || !*assets) return;
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(assets);
    tables_ = std::make_unique<ConfigTables>(ConfigTables::Load());
    engine::Resources::SetRoot(previousRoot_);
  }
  static void TearDownTestSuite() { tables_.reset(); }

  void SetUp() override {
    if (!tables_) FAIL() << "TAPBRAWL_ASSETS is not set";
  }

  static const ConfigTables& Tables() { return *tables_; }
  static const game::Tuning& Tuning() { return tables_->tuning; }

 private:
  static inline std::unique_ptr<ConfigTables> tables_;
  static inline std::filesystem::path previousRoot_;
};

bool HasCjk(const std::string& text) {
  // Every CJK ideograph and full-width punctuation mark is a 3-byte UTF-8
  // sequence starting with 0xE3–0xEF.
  for (unsigned char c : text) {
    if (c >= 0xE3 && c <= 0xEF) return true;
  }
  return false;
}

TEST_F(ShippedConfigTest, EveryTextTheGameReadsExistsInBothLanguages) {
  for (const char* id : ConfigTables::RequiredLanguageIds()) {
    const auto text = game::util::ConfigUtil::GetLanguageConfigById(Tables().languageConfigs, id);
    ASSERT_TRUE(text) << id;
    EXPECT_TRUE(HasCjk(text->chinese)) << id << ": " << text->chinese;
    EXPECT_FALSE(text->english.empty()) << id;
    EXPECT_FALSE(HasCjk(text->english)) << id << ": " << text->english;
  }
  const auto level = game::util::ConfigUtil::GetLanguageConfigById(Tables().languageConfigs, "9");
  EXPECT_NE(level->chinese.find("{0}"), std::string::npos);
  EXPECT_NE(level->english.find("{0}"), std::string::npos);
}

TEST_F(ShippedConfigTest, OpponentsUseTheArtNames) {
  const std::vector<std::string> keys = {"nan01", "nv01", "nv02", "nv03", "nan02", "nan03", "nan04"};
  for (int id = 1; id <= 7; ++id) {
    const auto opponent = game::util::ConfigUtil::GetSelectGameConfig(Tables().gameScenesSourceConfigs, id);
    ASSERT_TRUE(opponent) << id;
    const std::string& key = keys[static_cast<std::size_t>(id - 1)];
    EXPECT_EQ(opponent->player_file, "player_" + key);
    EXPECT_EQ(opponent->head_big, "head_" + key + "_big");
    EXPECT_EQ(opponent->head_medium, "head_" + key + "_medium");
    EXPECT_EQ(opponent->head_small, "head_" + key + "_small");
    EXPECT_EQ(opponent->head_gray, "head_" + key + "_gray");
    EXPECT_TRUE(HasCjk(opponent->ch_name)) << id;
    EXPECT_FALSE(opponent->en_name.empty()) << id;
  }
}

TEST_F(ShippedConfigTest, EveryLevelHasATauntAndAPlea) {
  for (int level = 1; level <= 200; ++level) {
    bool taunt = false, plea = false;
    for (const auto& line : Tables().inBattleEnemySpeakConfigs) {
      const int provoke = *NumberText::ParseInt(line.provoke_lv);
      const int pardon = *NumberText::ParseInt(line.pardon_lv);
      taunt = taunt || (provoke != 0 && level % provoke == 0);
      plea = plea || (pardon != 0 && level % pardon == 0);
    }
    EXPECT_TRUE(taunt && plea) << "level " << level;
  }
}

TEST_F(ShippedConfigTest, ANewPlayerBeatsLevelOneInThreeToFiveDecentBlows) {
  const int hp = Formulas::EnemyTiLi(Tuning(), 1);
  for (float per : {0.6f, 0.75f, 0.9f}) {
    const int blow = Formulas::Ceil(per * static_cast<float>(Tuning().power));
    const int blows = (hp + blow - 1) / blow;
    EXPECT_GE(blows, 3) << "strength " << per;
    EXPECT_LE(blows, 5) << "strength " << per;
  }
}

TEST_F(ShippedConfigTest, EarlyWinsPayForAboutOneUpgradeEach) {
  // After n wins a balanced player owns about n upgrades, spread over both
  // attributes, so the next one costs the price at level 1 + n / 2.
  for (int level = 1; level <= 5; ++level) {
    const int reward = Formulas::WinReward(Tuning(), level);
    const int nextPrice = Formulas::UpgradeCost(Tuning(), 1 + (level - 1) / 2);
    EXPECT_GE(reward, nextPrice) << "level " << level;
    EXPECT_LT(reward, 2 * nextPrice) << "level " << level;
  }
}

TEST_F(ShippedConfigTest, TheFirstBossOutlastsAPlayerWithoutUpgrades) {
  // Without upgrades the player's power and hit points are those of level 1,
  // while the boss of level 10 has grown for nine levels.
  const int bossHp = Formulas::BossTiLi(Tuning(), 10);
  const int perfectBlowsNeeded = (bossHp + Tuning().power - 1) / Tuning().power;
  const int weakestBossBlow = Formulas::EnemyBlowDamage(60, Formulas::BossPower(Tuning(), Tuning().power));
  const int bossBlowsToWin = (Formulas::SelfTiLi(Tuning(), 1) + weakestBossBlow - 1) / weakestBossBlow;
  // Even perfect blows every turn lose against the boss's weakest ones.
  EXPECT_GT(perfectBlowsNeeded, bossBlowsToWin);
  EXPECT_GT(bossHp, Formulas::EnemyTiLi(Tuning(), 9));
}

TEST_F(ShippedConfigTest, TheGaugeSweepsFasterOnBossLevels) {
  EXPECT_GT(Tuning().panding_time, Tuning().panding_time_boss);
  EXPECT_GT(Tuning().panding_time_boss, 0.5f);  // still humanly catchable
  EXPECT_GT(Tuning().Airdrop_package_time, 0.0f);
}

}  // namespace
