/*
 * Reads the deployment settings from a JSON resource, checks them and keeps one copy for the
 * process. Load finds the text and hands it to Parse, which starts from the defaults, overwrites
 * the members that are present and then checks their forms. A missing resource gives the defaults
 * with a warning, while malformed content throws std::runtime_error. Neither method changes the
 * current settings: Use does that, and until then Current returns the defaults.
 */
#include "game/sdk/DeploymentSettings.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Resources.h"

namespace game {
namespace {

using nlohmann::json;

DeploymentSettings& CurrentSlot() {
  static DeploymentSettings settings;
  return settings;
}

// The reset assigns into the same object, so references obtained from Current stay valid and show
// the defaults afterwards.
[[maybe_unused]] const bool kReset = engine::ProcessState::OnReset([] { CurrentSlot() = DeploymentSettings{}; });

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsLowerAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

// Copies optional members out of the root object; an absent member leaves the output, and so its
// default, alone. It holds references, so the root and the file name must outlive it.
class Reader {
 public:
  Reader(const json& root, const std::string& file) : root_(root), file_(file) {}

  void String(const char* member, std::string& out) const {
    if (!root_.contains(member)) return;
    const json& value = root_.at(member);
    // A member that is present but null fails here; it does not fall back to the default.
    if (!value.is_string()) Fail(member, "must be a string");
    out = value.get<std::string>();
  }
  void Bool(const char* member, bool& out) const {
    if (!root_.contains(member)) return;
    const json& value = root_.at(member);
    if (!value.is_boolean()) Fail(member, "must be true or false");
    out = value.get<bool>();
  }
  [[noreturn]] void Fail(const char* member, const std::string& problem) const {
    throw std::runtime_error(file_ + ": \"" + member + "\" " + problem);
  }

 private:
  const json& root_;
  const std::string& file_;
};

void CheckForms(const DeploymentSettings& s, const Reader& reader) {
  // The key's value is left out of the message on purpose.
  const std::string& key = s.analyticsKey;
  if (!key.empty() && (key.size() != 24 || !std::all_of(key.begin(), key.end(), IsLowerHex))) {
    reader.Fail("analyticsKey", "must be empty or 24 lowercase hexadecimal digits");
  }
  const std::string& token = s.attributionToken;
  if (!token.empty() && (token.size() != 6 || !std::all_of(token.begin(), token.end(), IsLowerAlnum))) {
    reader.Fail("attributionToken", "must be empty or 6 lowercase letters and digits");
  }
  // Unlike the key and the token, an empty channel is an error, even when no key is set.
  if (s.analyticsChannel.empty()) reader.Fail("analyticsChannel", "must not be empty");
}

}  // namespace

DeploymentSettings DeploymentSettings::Load() {
  const std::string file = engine::Resources::FileFor(kResource, ".json").string();
  std::optional<std::string> text = engine::Resources::LoadText(kResource);
  if (!text) {
    engine::Log::Warn("deployment settings " + file +
                      " not found: using the defaults, without analytics or attribution");
    return {};
  }
  return Parse(*text, file);
}

DeploymentSettings DeploymentSettings::Parse(const std::string& text, const std::string& file) {
  json root;
  try {
    root = engine::JsonText::Parse(text, file);  // never quotes the text, so never the key
  } catch (const engine::JsonText::Error& error) {
    // Rethrown so that syntax errors reach the caller as the same exception type as shape and form
    // errors.
    throw std::runtime_error(error.what());
  }
  // On an array or a number, contains answers false, so without this check such a file would read
  // as one with its settings absent.
  if (!root.is_object()) throw std::runtime_error(file + ": the settings must be one JSON object");
  static const char* const kKnown[] = {"analyticsKey",  "analyticsChannel", "attributionToken",
                                       "bridgeLogging", "socialAppId",      "shareLink"};
  for (const auto& [member, value] : root.items()) {
    // The match is exact and case-sensitive: "sharelink" is warned about, and shareLink keeps its
    // default.
    if (std::find(std::begin(kKnown), std::end(kKnown), member) == std::end(kKnown)) {
      engine::Log::Warn(file + ": unknown setting \"" + member + "\" ignored");
    }
  }
  DeploymentSettings settings;
  const Reader reader(root, file);
  reader.String("analyticsKey", settings.analyticsKey);
  reader.String("analyticsChannel", settings.analyticsChannel);
  reader.String("attributionToken", settings.attributionToken);
  reader.Bool("bridgeLogging", settings.bridgeLogging);
  reader.String("socialAppId", settings.socialAppId);
  reader.String("shareLink", settings.shareLink);
  // Runs after the reads because it judges the final values, defaults included.
  CheckForms(settings, reader);
  if (settings.analyticsKey.empty()) engine::Log::Warn(file + ": no \"analyticsKey\": analytics is off");
  if (settings.attributionToken.empty()) {
    engine::Log::Warn(file + ": no \"attributionToken\": no attribution token is handed to the host");
  }
  return settings;
}

const DeploymentSettings& DeploymentSettings::Current() { return CurrentSlot(); }

void DeploymentSettings::Use(DeploymentSettings settings) {
  // Both values are registered with the log before the settings become available through Current.
  engine::Log::AddSecret(settings.analyticsKey);
  engine::Log::AddSecret(settings.attributionToken);
  CurrentSlot() = std::move(settings);
}

}  // namespace game
