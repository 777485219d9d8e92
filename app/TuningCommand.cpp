#include "app/TuningCommand.h"

#include <cstdlib>
#include <iostream>
#include <optional>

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

constexpr const char* kUsage = "usage: tapbrawl tuning [--assets DIR] [--levels A-B] [--attributes A-B]";
// Far beyond any level a player reaches, and small enough that no formula's
// integer arithmetic overflows.
constexpr int kMaxLevel = game::ProgressStore::kMaxLevel;  // the top the game serves

struct Range {
  int first;
  int last;
};

struct TuningArgs {
  std::optional<std::filesystem::path> assets;
  std::optional<Range> levels;
  std::optional<Range> attributes;
};

int Usage(const std::string& problem) {
  std::cerr << "tuning: " << problem << "\n" << kUsage << "\n";
  return 2;
}

std::optional<Range> ParseRange(const std::string& text) {
  const auto dash = text.find('-');
  if (dash == std::string::npos) return std::nullopt;
  const auto first = game::config::NumberText::ParseInt(text.substr(0, dash));
  const auto last = game::config::NumberText::ParseInt(text.substr(dash + 1));
  if (!first || !last || *first < 1 || *first > *last || *last > kMaxLevel) return std::nullopt;
  return Range{*first, *last};
}

std::optional<TuningArgs> ReadArgs(const std::vector<std::string>& args, std::string& problem) {
  TuningArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool known = arg == "--assets" || arg == "--levels" || arg == "--attributes";
    if (!known) {
      problem = arg.rfind("--", 0) == 0 ? "unknown option " + arg : "unexpected \"" + arg + "\"";
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      problem = arg + " needs a value";
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (arg == "--assets") {
      parsed.assets = value;
      continue;
    }
    const std::optional<Range> range = ParseRange(value);
    if (!range) {
      problem = arg + " takes a range A-B with 1 <= A <= B <= " + std::to_string(kMaxLevel) + ", not \"" + value + "\"";
      return std::nullopt;
    }
    (arg == "--levels" ? parsed.levels : parsed.attributes) = range;
  }
  return parsed;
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
  try {
    return game::config::ConfigTables::Load(/*logged=*/false).tuning;
  } catch (const game::config::ConfigError& error) {
    problem = error.what();
    return std::nullopt;
  }
}

}  // namespace

std::filesystem::path DefaultAssetsDir() {
  if (const char* env = std::getenv("TAPBRAWL_ASSETS"); env && *env) return env;
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path beside = exe.parent_path() / "assets";
    if (std::filesystem::is_directory(beside, error)) return beside;
  }
  return "assets";
}

int RunTuningCommand(const std::vector<std::string>& args) {
  std::string problem;
  const std::optional<TuningArgs> parsed = ReadArgs(args, problem);
  if (!parsed) return Usage(problem);

  engine::Resources::SetRoot(parsed->assets ? *parsed->assets : DefaultAssetsDir());
  const std::optional<Tuning> tuning = LoadTuning(problem);
  if (!tuning) {
    std::cerr << "tuning: " << problem << "\n";
    return 1;
  }

  const bool neither = !parsed->levels && !parsed->attributes;
  const bool levels = neither || parsed->levels;
  const bool attributes = neither || parsed->attributes;
  if (levels) PrintLevels(*tuning, parsed->levels.value_or(Range{1, 30}));
  if (levels && attributes) std::cout << '\n';
  if (attributes) PrintAttributes(*tuning, parsed->attributes.value_or(Range{1, 20}));
  return 0;
}

}  // namespace app
