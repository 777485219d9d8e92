/*
 * Prints balance figures as CSV on stdout, for levels or for attribute levels, using the game's
 * formulas. The arguments are first read into a TuningArgs; then the asset root is set, the
 * configuration is loaded from it, and one of the two printers walks the chosen range. Problems go
 * to stderr, so stdout holds nothing but the table. Helpers report a problem as text, and the
 * command turns it into an exit status.
 */
#include "app/TuningCommand.h"

#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>

#include "app/ArgParser.h"
#include "engine/core/Resources.h"
#include "game/data/ConfigError.h"
#include "game/data/ConfigTables.h"
#include "game/data/Formulas.h"
#include "game/data/NumberText.h"
#include "game/data/ProgressStore.h"

namespace app {
namespace {

using game::Formulas;
using game::Tuning;

constexpr const char* kUsage = "usage: tapbrawl tuning [--assets DIR] [--levels [A-B] | --attributes [A-B]]";
// Far beyond any level a player reaches, and small enough that no formula's
// integer arithmetic overflows.
constexpr int kMaxLevel = game::ProgressStore::kMaxLevel;  // the top the game serves

// Both ends are included. ParseRange lets through nothing outside 1 <= first <= last <= kMaxLevel,
// and the printers do not check again.
struct Range {
  int first;
  int last;
};

enum class Table { levels, attributes };

struct TuningArgs {
  std::string assets;  // empty: the default
  // Stays unset when neither table is named, which prints the levels.
  std::optional<Table> table;
  std::optional<Range> range;  // unset: the table's default range
};

int Usage(const std::string& problem) {
  std::cerr << "tuning: " << problem << "\n" << kUsage << "\n";
  return 2;
}

// Splits at the first dash: "5-10" gives {5, 10}, while "7" has no dash and "10-5" runs backwards,
// so both give nullopt.
std::optional<Range> ParseRange(const std::string& text) {
  const auto dash = text.find('-');
  if (dash == std::string::npos) return std::nullopt;
  const auto first = game::config::NumberText::ParseInt(text.substr(0, dash));
  const auto last = game::config::NumberText::ParseInt(text.substr(dash + 1));
  if (!first || !last || *first < 1 || *first > *last || *last > kMaxLevel) return std::nullopt;
  return Range{*first, *last};
}

// `--levels [A-B]` or `--attributes [A-B]`: one table a call, so that the
// output is one CSV table that any CSV tool reads.
std::function<std::string(const std::optional<std::string>&)> TableReader(const std::string& name, Table table,
                                                                          TuningArgs& parsed) {
  // The reader outlives this call, so it copies the name and table but refers to the caller's
  // `parsed`, which must live until parsing is done.
  return [name, table, &parsed](const std::optional<std::string>& value) {
    // Naming the same table again passes this check; a different one is refused.
    if (parsed.table && *parsed.table != table) return std::string("one table a call: --levels or --attributes");
    parsed.table = table;
    if (!value) return std::string();
    parsed.range = ParseRange(*value);
    if (parsed.range) return std::string();
    return Refused(name, "a range A-B with 1 <= A <= B <= " + std::to_string(kMaxLevel), *value);
  };
}

// Returns an empty string when the arguments are good, otherwise the problem to show with the
// usage.
std::string ReadArgs(const std::vector<std::string>& args, TuningArgs& parsed) {
  return ArgParser()
      .Value("--assets", [&parsed](const std::string& v) { return ReadPath("--assets", v, parsed.assets); })
      .OptionalValue("--levels", TableReader("--levels", Table::levels, parsed))
      .OptionalValue("--attributes", TableReader("--attributes", Table::attributes, parsed))
      .Parse(args);
}

void PrintLevels(const Tuning& t, Range range) {
  std::cout << "level,boss,enemy_hp,win_reward,lost_reward,airdrop_reward,sweep_seconds\n";
  for (int level = range.first; level <= range.last; ++level) {
    const bool boss = Formulas::IsBossLevel(level);
    std::cout << level << ',' << (boss ? 1 : 0) << ','
              << (boss ? Formulas::BossTiLi(t, level) : Formulas::EnemyTiLi(t, level)) << ','
              << Formulas::WinReward(t, level) << ',' << Formulas::LostReward(t, level) << ','
              << Formulas::KongTouReward(t, level) << ','
              << game::config::NumberText::FormatFloat(Formulas::SweepSeconds(t, level)) << '\n';
  }
}

void PrintAttributes(const Tuning& t, Range range) {
  std::cout << "attr_level,self_hp,tili_cost,power_cost\n";
  for (int level = range.first; level <= range.last; ++level) {
    // Stamina and power are priced alike, each from its own level.
    std::cout << level << ',' << Formulas::SelfTiLi(t, level) << ',' << Formulas::UpgradeCost(t, level) << ','
              << Formulas::UpgradeCost(t, level) << '\n';
  }
}

// Loads and checks the whole configuration, as start-up does, without the
// loader's log lines: they would bury the table.
std::optional<Tuning> LoadTuning(std::string& problem) {
  // A ConfigError becomes text for the caller to print; other exceptions pass through.
  try {
    return game::config::ConfigTables::Load(/*logged=*/false).tuning;
  } catch (const game::config::ConfigError& error) {
    problem = error.what();
    return std::nullopt;
  }
}

}  // namespace

std::filesystem::path DefaultAssetsDir() {
  // An empty variable counts as unset. The folder it names is not checked here.
  if (const char* env = std::getenv("TAPBRAWL_ASSETS"); env && *env) return env;
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path beside = exe.parent_path() / "assets";
    // With the error code passed, a failed lookup counts as no folder instead of throwing, and the
    // relative path below is used.
    if (std::filesystem::is_directory(beside, error)) return beside;
  }
  return "assets";
}

int RunTuningCommand(const std::vector<std::string>& args) {
  TuningArgs parsed;
  if (std::string problem = ReadArgs(args, parsed); !problem.empty()) return Usage(problem);

  // The root must be set before LoadTuning, which is given no path of its own.
  engine::Resources::SetRoot(parsed.assets.empty() ? DefaultAssetsDir() : std::filesystem::path(parsed.assets));
  std::string problem;
  const std::optional<Tuning> tuning = LoadTuning(problem);
  if (!tuning) {
    std::cerr << "tuning: " << problem << "\n";
    return 1;
  }
  // An unset table compares unequal to any value, so it falls through to the levels.
  if (parsed.table == Table::attributes) {
    PrintAttributes(*tuning, parsed.range.value_or(Range{1, 20}));
  } else {
    PrintLevels(*tuning, parsed.range.value_or(Range{1, 30}));
  }
  return 0;
}

}  // namespace app
