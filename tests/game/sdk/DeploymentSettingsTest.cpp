/*
 * Checks how config/deployment.json under the asset root becomes settings, warnings or an error.
 * Each fixture test gets an empty temporary root, writes a file there or leaves it out, calls
 * Load, and looks at the result and the captured log. A missing file, secret or known setting is
 * tolerated, while malformed JSON or a badly formed value throws a runtime_error. The asset root
 * and the settings in use are process-wide, so whatever changes them puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/sdk/DeploymentSettings.h"

namespace {

using game::DeploymentSettings;

// An asset root of its own holding (or not) config/deployment.json.
class DeploymentSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Not const, because mkdtemp writes the unique name over the six X characters in this very
    // buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "tapbrawl-deploy-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    previous_ = engine::Resources::Root();
    engine::Resources::SetRoot(root_);
  }
  void TearDown() override {
    // The old root is restored before the directory goes, so the resources never point at a
    // deleted path.
    engine::Resources::SetRoot(previous_);
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& text) {
    std::filesystem::create_directories(root_ / "config");
    // The temporary stream closes at the end of the statement, so Load sees the whole text.
    // Opening it also empties the file, so a loop can write one case over another.
    std::ofstream(root_ / "config" / "deployment.json") << text;
  }
  // The message of the error Load throws ("" when it does not throw).
  std::string LoadError() {
    // Only a runtime_error is turned into text; an exception of another type escapes and fails the
    // test.
    try {
      DeploymentSettings::Load();
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "";
  }

  engine::Log::Capture log;
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

TEST_F(DeploymentSettingsTest, MissingFileGivesTheDefaultsWithOneWarning) {
  const DeploymentSettings settings = DeploymentSettings::Load();
  EXPECT_EQ(settings.analyticsKey, "");
  EXPECT_EQ(settings.attributionToken, "");
  EXPECT_FALSE(settings.AnalyticsOn());
  EXPECT_EQ(settings.analyticsChannel, "umeng");
  EXPECT_TRUE(settings.bridgeLogging);
  // A missing file gives one warning for both services together, unlike a file that lacks both
  // secrets, which gives two. The assert also protects the index below.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::Log::Level::Warn);
  EXPECT_TRUE(log.Contains("deployment.json"));
  EXPECT_TRUE(log.Contains("without analytics or attribution"));
}

// The binary carries no key and no token: they come from the file or not at all.
TEST(DeploymentDefaults, HoldNoSecret) {
  const DeploymentSettings defaults;
  EXPECT_EQ(defaults.analyticsKey, "");
  EXPECT_EQ(defaults.attributionToken, "");
  EXPECT_FALSE(defaults.AnalyticsOn());
}

TEST_F(DeploymentSettingsTest, FileOverridesSomeSettingsAndKeepsTheRest) {
  Write(R"({"analyticsKey": "00112233445566778899aabb", "attributionToken": "ab12cd", "bridgeLogging": false,
            "socialAppId": "42"})");
  const DeploymentSettings settings = DeploymentSettings::Load();
  EXPECT_EQ(settings.attributionToken, "ab12cd");
  EXPECT_FALSE(settings.bridgeLogging);
  EXPECT_EQ(settings.socialAppId, "42");
  EXPECT_EQ(settings.analyticsKey, "00112233445566778899aabb");
  EXPECT_EQ(settings.analyticsChannel, "umeng");
  // Both secrets are given here, so leaving out ordinary settings such as the channel must not
  // cause a warning.
  EXPECT_TRUE(log.Lines().empty());
}

struct MissingSecret {
  const char* file;
  std::vector<std::string> warnings;  // one line each, in this order
};

// A secret the file does not give (or gives empty) is empty, and its service
// is switched off with exactly one warning naming it.
TEST_F(DeploymentSettingsTest, EachMissingSecretSwitchesItsServiceOffWithOneWarning) {
  // The last two files expect the same warnings: an empty secret counts as one that is not there.
  const std::vector<MissingSecret> cases = {
      {R"({"attributionToken": "ab12cd"})", {"no \"analyticsKey\": analytics is off"}},
      {R"({"analyticsKey": "00112233445566778899aabb"})", {"no \"attributionToken\""}},
      {R"({"analyticsKey": "", "attributionToken": ""})",
       {"no \"analyticsKey\": analytics is off", "no \"attributionToken\""}},
      {R"({})", {"no \"analyticsKey\": analytics is off", "no \"attributionToken\""}},
  };
  for (const MissingSecret& c : cases) {
    // The number of lines is compared exactly, so warnings from the previous file must go first.
    log.Clear();
    Write(c.file);
    const DeploymentSettings settings = DeploymentSettings::Load();
    ASSERT_EQ(log.Lines().size(), c.warnings.size()) << c.file;
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
      EXPECT_EQ(log.Lines()[i].level, engine::Log::Level::Warn) << c.file;
      EXPECT_NE(log.Lines()[i].text.find("config/deployment.json"), std::string::npos) << log.Lines()[i].text;
      EXPECT_NE(log.Lines()[i].text.find(c.warnings[i]), std::string::npos) << log.Lines()[i].text;
    }
    // Analytics depends on its key alone: in the second case the attribution token is missing, yet
    // analytics stays on.
    EXPECT_EQ(settings.AnalyticsOn(), !settings.analyticsKey.empty()) << c.file;
  }
}

// Once in use, the key and the token never reach a log line, whoever writes it.
TEST_F(DeploymentSettingsTest, TheSecretsInUseAreRedactedFromEveryLogLine) {
  Write(R"({"analyticsKey": "ffeeddccbbaa998877665544", "attributionToken": "zz99yy"})");
  // Redaction covers the settings in use, so this has to come before the lines are logged.
  DeploymentSettings::Use(DeploymentSettings::Load());
  engine::Log::Info("started with ffeeddccbbaa998877665544");
  // The token stands in this line twice, once in quotes and once bare, to show that every
  // occurrence is replaced.
  engine::Log::Warn("SetAdjustEventTokenID(\"zz99yy\") and zz99yy again");
  EXPECT_FALSE(log.Contains("ffeeddccbbaa998877665544"));
  EXPECT_FALSE(log.Contains("zz99yy"));
  EXPECT_TRUE(log.Contains("started with [redacted]"));
  EXPECT_TRUE(log.Contains("SetAdjustEventTokenID(\"[redacted]\") and [redacted] again"));
  // Puts the defaults back, so these values do not stay in use for later tests.
  DeploymentSettings::Use({});
}

TEST_F(DeploymentSettingsTest, MalformedJsonNamesTheFileAndPosition) {
  Write("{\n  \"bridgeLogging\": true,\n  \"analyticsKey\": 0123456789abcdef01234567x\n}");
  const std::string error = LoadError();
  EXPECT_NE(error.find("config/deployment.json"), std::string::npos) << error;
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  EXPECT_EQ(error.find("0123456789abcdef"), std::string::npos) << "the key stays out of the message: " << error;
}

TEST_F(DeploymentSettingsTest, HostileJsonNamesTheFileAndPlace) {
  const std::pair<std::string, std::string> cases[] = {
      {"{\n  \"bridgeLogging\": 1e309\n}", "line 2, column 20 (byte offset 21): a number too large for a double"},
      {std::string(20000, '['), "byte offset 128): arrays and objects nest deeper than 128 levels"},
  };
  for (const auto& [text, named] : cases) {
    Write(text);
    const std::string error = LoadError();
    EXPECT_NE(error.find("config/deployment.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(named), std::string::npos) << error;
  }
}

TEST_F(DeploymentSettingsTest, BadSettingsNameTheSettingButNeverTheKey) {
  // The rows cover a wrong type, a key with capital letters, a key of 22 digits instead of 24, a
  // token with punctuation, and a document that is not an object.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"bridgeLogging": "yes"})", "\"bridgeLogging\""},
      {R"({"analyticsKey": 12})", "\"analyticsKey\""},
      {R"({"analyticsKey": "C41D7E02A9F3B6580D2E91AB"})", "\"analyticsKey\""},
      {R"({"analyticsKey": "c41d7e02a9f3b6580d2e91"})", "\"analyticsKey\""},
      {R"({"attributionToken": "pq3wk!"})", "\"attributionToken\""},
      {R"([1, 2])", "one JSON object"},
  };
  for (const auto& [text, named] : cases) {
    Write(text);
    const std::string error = LoadError();
    EXPECT_NE(error.find(named), std::string::npos) << text << " → " << error;
    // Two checks, because the rejected keys come in capitals and in small letters, and neither
    // form may be echoed in an error.
    EXPECT_EQ(error.find("41D7E02"), std::string::npos) << error;
    EXPECT_EQ(error.find("41d7e02"), std::string::npos) << error;
  }
  // An empty token skips the format check that rejected the one above.
  Write(R"({"attributionToken": ""})");
  EXPECT_EQ(LoadError(), "") << "an empty token means none";
}

TEST_F(DeploymentSettingsTest, UnknownSettingIsWarnedAboutAndIgnored) {
  // The name is misspelt on purpose: the value must not reach the real setting, which keeps its
  // default.
  Write(R"({"analyticsChanel": "x"})");
  EXPECT_EQ(DeploymentSettings::Load().analyticsChannel, "umeng");
  EXPECT_TRUE(log.Contains("unknown setting \"analyticsChanel\""));
}

TEST_F(DeploymentSettingsTest, ShippedFileHoldsTheDocumentedDefaults) {
  const char* assets = std::getenv("TAPBRAWL_ASSETS");
  if (!assets) FAIL() << "TAPBRAWL_ASSETS is not set";
  // Replaces the temporary root for this test only; TearDown still restores the one saved in
  // SetUp.
  engine::Resources::SetRoot(assets);
  const DeploymentSettings shipped = DeploymentSettings::Load();
  EXPECT_EQ(shipped.analyticsKey, "c41d7e02a9f3b6580d2e91ab");
  EXPECT_EQ(shipped.attributionToken, "pq3wkd");
  EXPECT_EQ(shipped.analyticsChannel, "umeng");
  EXPECT_TRUE(shipped.bridgeLogging);
  EXPECT_EQ(shipped.socialAppId, "tapbrawl-social-dev");
  EXPECT_EQ(shipped.shareLink, "https://tapbrawl.example/play");
  // An empty log means that the shipped file gives both secrets and has no setting that Load does
  // not know.
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
