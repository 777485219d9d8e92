// The tuning formulas: any tuning record the game accepts gives every level
// numbers it can play, and never undefined arithmetic on the way.
#include <cmath>
#include <initializer_list>

#include "game/data/ConfigError.h"
#include "game/data/Formulas.h"
#include "game/data/RecordReader.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

// Most results are dropped because the calls themselves are the test: undefined arithmetic inside
// one shows when the target is built with a sanitizer.
void EveryFormulaAt(const game::Tuning& t, int level) {
  using game::Formulas;
  Formulas::SelfTiLi(t, level);
  const int enemyHp = Formulas::EnemyTiLi(t, level);
  Formulas::BossTiLi(t, level);
  for (int gain : {t.power_up_min, t.power_up_max}) {
    // The raised power feeds the boss power and the blow damage, so the far ends of the gain range
    // pass through the whole chain.
    const int enemyPower = Formulas::RaisedEnemyPower(t, t.power, gain);
    Formulas::BossPower(t, enemyPower);
    for (int percent : {60, 100}) Formulas::EnemyBlowDamage(percent, enemyPower);
  }
  for (float per : {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}) Formulas::SelfPowerForBlow(enemyHp, per);
  const float threshold = Formulas::StrongBlowThreshold(t, level);
  // A threshold of exactly 1.0 is accepted, one above it is not.
  FUZZ_EXPECT(!(threshold > 1.0f));
  Formulas::WinReward(t, level);
  Formulas::LostReward(t, level);
  Formulas::KongTouReward(t, level);
  Formulas::UpgradeCost(t, level);
  // Strictly positive: a sweep of zero seconds fails here.
  FUZZ_EXPECT(Formulas::SweepSeconds(t, level) > 0.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tapbrawl_fuzz::Quiet();
  game::Tuning tuning;
  try {
    using game::config::RecordReader;
    const nlohmann::json document = RecordReader::ParseDocument("config/fuzz.json", tapbrawl_fuzz::Text(data, size));
    using Record = game::config::PlayerDefaultAttribute;
    const Record record = RecordReader::ReadObject<Record>(document, "config/fuzz.json", "");
    tuning = game::Tuning::Parse(record, "config/fuzz.json");
  } catch (const game::config::ConfigError&) {
    // A refused record stops here, so the formulas run only on a tuning that Parse returned.
    return 0;
  }
  for (int level = 1; level <= 60; ++level) EveryFormulaAt(tuning, level);
  // After levels 1 to 60 one by one come jumps up to the largest 32-bit int, where a product or
  // sum with the level would overflow first.
  for (int level : {100, 1000, 100000, 10000000, 2147483647}) EveryFormulaAt(tuning, level);
  return 0;
}
