#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "game/sdk/AnalyticsService.h"

namespace host {

// Stand-in for the analytics SDK. Once started, every event becomes one
// JSON line {"t": seconds since the game started, "id", "label"} appended
// to "analytics.jsonl" in the data directory and flushed at once, so a
// killed run keeps what it reported. Events before the start are dropped
// with a warning, as the real SDK would not send them. The application
// key is kept but never written anywhere.
class AnalyticsSdk final : public game::AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit AnalyticsSdk(std::filesystem::path dataDir);

  void Start(const std::string& appKey, const std::string& channel) override;
  void SetLogEnabled(bool enabled) override;
  void Event(const std::string& id, const std::string& label) override;

  bool started() const { return started_; }
  const std::string& channel() const { return channel_; }
  bool logEnabled() const { return logEnabled_; }
  // Whether Start was given a key (the key itself is not shown).
  bool hasAppKey() const { return !appKey_.empty(); }
  const std::filesystem::path& file() const { return path_; }

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  std::string appKey_;
  std::string channel_;
  bool started_ = false;
  bool logEnabled_ = false;
  std::string line_;  // the line being written, kept for its room
  bool warnedUnwritable_ = false;
};

}  // namespace host
