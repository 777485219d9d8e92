#pragma once

#include <string>

namespace game {

// The values that differ between deployments of the game: the analytics
// application key and channel, the attribution token, the advert bridge's
// logging switch and the social app id and shared link. They live in the
// resource "config/deployment" (JSON, one member per field below, every
// member optional). The two secrets, the analytics key and the attribution
// token, have no compiled-in value: missing, each is empty, which switches
// its service off, and once in use neither is ever written to the log.
struct DeploymentSettings {
  std::string analyticsKey;  // 24 lowercase hex digits; empty: no analytics
  std::string analyticsChannel = "umeng";
  std::string attributionToken;  // 6 lowercase letters and digits; empty: no attribution
  bool bridgeLogging = true;
  std::string socialAppId = "tapbrawl-social-dev";
  std::string shareLink = "https://tapbrawl.example/play";

  // The resource path of the settings file.
  static constexpr const char* kResource = "config/deployment";

  // Reads the settings file from the asset store. A missing file gives the
  // defaults (no analytics, no attribution) with one warning; a malformed
  // one (bad JSON, a member of the wrong type or form) throws
  // std::runtime_error naming the file and the position or member.
  static DeploymentSettings Load();
  // Parses `text`; `file` names it in errors. Each secret the file does not
  // give is warned about once, naming the service it switches off.
  static DeploymentSettings Parse(const std::string& text, const std::string& file);

  // Whether the analytics SDK is started and sent events: only with a key.
  bool AnalyticsOn() const { return !analyticsKey.empty(); }

  // The settings of this run: the defaults until Use is called. Use makes
  // the log redact the secrets from then on.
  static const DeploymentSettings& Current();
  static void Use(DeploymentSettings settings);
};

}  // namespace game
