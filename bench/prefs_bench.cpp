// One preference write (from the setter's call until the change is durable
// on disk) and one read, on the SQLite backend the game uses.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/io/SqlitePrefs.h"

namespace {

namespace fs = std::filesystem;

class PrefsDir {
 public:
  PrefsDir() {
    std::string pattern = (fs::temp_directory_path() / "tapbrawl-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~PrefsDir() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Adds the median, the 99th percentile and the maximum of the timed
// operations to the report, in microseconds.
void ReportTail(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}

template <class Operation>
void Timed(benchmark::State& state, Operation operation) {
  std::vector<double> micros;
  micros.reserve(1 << 16);
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    operation(i++);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  ReportTail(state, micros);
}

void BM_SqlitePrefsSetInt(benchmark::State& state) {
  PrefsDir dir;
  auto prefs = engine::SqlitePrefs::OpenOrRecover(dir.Path());
  Timed(state, [&](int i) { prefs->Set("self_money", i); });
}
BENCHMARK(BM_SqlitePrefsSetInt)->Unit(benchmark::kMicrosecond);

void BM_SqlitePrefsGetInt(benchmark::State& state) {
  PrefsDir dir;
  auto prefs = engine::SqlitePrefs::OpenOrRecover(dir.Path());
  // A realistic table: the game's seventeen keys.
  for (const char* key : {"game_level", "self_powerlevel", "self_tililevel", "self_exp", "self_money", "is_first_play",
                          "curr_boss_idx", "self_power_value", "enemy_power_value", "show_daily", "first_start",
                          "first_upgrade_attr", "show_boss_guide", "is_bg_music_on"}) {
    prefs->Set(key, 1);
  }
  prefs->Set("clip_music", 1.0f);
  prefs->Set("bg_music", 1.0f);
  prefs->Set("game_history", std::string(R"([{"head_gray":"head_nan01_gray","lv":"1"}])"));
  Timed(state, [&](int) { benchmark::DoNotOptimize(prefs->Get("self_money")); });
}
BENCHMARK(BM_SqlitePrefsGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
