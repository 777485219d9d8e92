#pragma once

#include <string>

namespace game {

// The values that differ between deployments of the game: the analytics
// application key and channel, the attribution token, the advert bridge's
// logging switch and the social app id and shared link. They live in the
// resource "config/deployment" (JSON, one member per field below, every
// member optional); nothing secret is compiled in, and the analytics key is
// never written to the log.
struct DeploymentSettings {
  std::string analyticsKey = "c41d7e02a9f3b6580d2e91ab";  // 24 lowercase hex digits
  std::string analyticsChannel = "umeng";
  std::string attributionToken = "pq3wkd";  // 6 lowercase letters and digits; empty: none
  bool bridgeLogging = true;
  std::string socialAppId = "tapbrawl-social-dev";
  std::string shareLink = "https://tapbrawl.example/play";

  // The resource path of the settings file.
  static constexpr const char* kResource = "config/deployment";

  // Reads the settings file from the asset store. A missing file gives the
  // defaults with one warning; a malformed one (bad JSON, a member of the
  // wrong type or form) throws std::runtime_error naming the file and the
  // position or member.
  static DeploymentSettings Load();
  // Parses `text`; `file` names it in errors.
  static DeploymentSettings Parse(const std::string& text, const std::string& file);

  // The settings of this run: the defaults until Use is called.
  static const DeploymentSettings& Current();
  static void Use(DeploymentSettings settings);
};

}  // namespace game
