#include "host/AnalyticsSdk.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/host/HostTestSupport.h"

namespace host_test {
namespace {

class AnalyticsSdkTest : public ::testing::Test {
 protected:
  void Frame() { app.RunFrame(1.0f / 60.0f); }
  std::filesystem::path File() const { return data.Path() / "analytics.jsonl"; }

  // Members are destroyed in reverse order, so the folder outlives the log capture and the
  // application.
  TempDir data;
  engine::Log::Capture log;
  engine::Application app;
};

TEST_F(AnalyticsSdkTest, EachEventIsOneJsonLineOnDiskAtOnce) {
  host::AnalyticsSdk sdk(data.Path());
  sdk.Start("c41d7e02a9f3b6580d2e91ab", "umeng");
  sdk.Event("click_all_ad", "click_all_ad");
  // Read while the SDK is still open: the line must already be there.
  std::vector<nlohmann::json> lines = JsonLines(File());
  ASSERT_EQ(lines.size(), 1u);
  // No frame has run yet, so the time is 0.0. Comparing the whole object also catches any extra
  // field.
  EXPECT_EQ(lines[0], (nlohmann::json{{"t", 0.0}, {"id", "click_all_ad"}, {"label", "click_all_ad"}}));

  // Thirty frames of 1/60 second put the next event at 0.5.
  for (int i = 0; i < 30; ++i) Frame();
  sdk.Event("adltv", "some label");
  lines = JsonLines(File());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["id"], "adltv");
  EXPECT_EQ(lines[1]["label"], "some label");
  EXPECT_NEAR(lines[1]["t"].get<double>(), 0.5, 0.001);
}

// Each line reads byte for byte as the JSON library would write the same
// event, whatever the text holds and at whatever time.
TEST_F(AnalyticsSdkTest, ALineIsExactlyTheJsonDumpOfItsEvent) {
  host::AnalyticsSdk sdk(data.Path());
  sdk.Start("c41d7e02a9f3b6580d2e91ab", "umeng");
  // The texts cover quotes, backslashes, an empty id, a tab, a newline, a control character,
  // non-ASCII letters and JSON inside a string.
  const std::pair<std::string, std::string> events[] = {
      {"pass_user_lv4", "pass_user_lv4"}, {"quote\"d", "back\\slash"}, {"", "tab\there"},
      {"关卡", "ünïcode"},                  {"ctrl\x01", "new\nline"},     {"a", "{\"json\":1}"},
  };
  for (const auto& [id, label] : events) {
    Frame();
    sdk.Event(id, label);
  }
  // With the six frames above this makes 6006 frames, or 100.1 seconds.
  for (int i = 0; i < 6000; ++i) Frame();  // a time past a hundred seconds
  sdk.Event("late", "late");
  std::ifstream in(File());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The extra line is the late event. A newline written unescaped would split its line and raise
  // the count.
  ASSERT_EQ(lines.size(), std::size(events) + 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::ordered_json event = nlohmann::ordered_json::parse(lines[i]);
    // The ordered type keeps the fields as t, id, label, which a byte comparison needs. The values
    // come from the line itself, so this checks how they're written, not whether they're the ones
    // sent.
    const nlohmann::ordered_json expected{{"t", event["t"].get<double>()}, {"id", event["id"]}, {"label", event["label"]}};
    EXPECT_EQ(lines[i], expected.dump()) << "line " << i;
  }
  // This check ties a line back to the id that was passed in, which the loop can't do.
  EXPECT_EQ(nlohmann::json::parse(lines[1])["id"], "quote\"d");
}

TEST_F(AnalyticsSdkTest, EventsBeforeTheStartAreDroppedWithAWarning) {
  host::AnalyticsSdk sdk(data.Path());
  sdk.Event("Guide_1", "Guide_1");
  EXPECT_TRUE(log.Contains("event Guide_1 before the SDK was started"));
  // Starting afterwards must not bring the early event back: it was dropped, not held.
  sdk.Start("c41d7e02a9f3b6580d2e91ab", "umeng");
  EXPECT_TRUE(JsonLines(File()).empty());
}

TEST_F(AnalyticsSdkTest, LaterRunsAppendAndTheKeyIsNeverLogged) {
  {
    // The block ends the first SDK before the second opens the same file. Two lines at the end
    // show that the second start kept the earlier content.
    host::AnalyticsSdk first(data.Path());
    first.Start("c41d7e02a9f3b6580d2e91ab", "umeng");
    first.SetLogEnabled(true);
    first.Event("Guide_1", "Guide_1");
  }
  host::AnalyticsSdk second(data.Path());
  second.Start("c41d7e02a9f3b6580d2e91ab", "umeng");
  second.Event("Guide_4", "Guide_4");
  ASSERT_EQ(JsonLines(File()).size(), 2u);
  EXPECT_TRUE(log.Contains("event Guide_1"));
  EXPECT_TRUE(log.Contains("channel umeng"));
  EXPECT_FALSE(log.Contains("c41d7e02a9f3b6580d2e91ab"));
}

TEST_F(AnalyticsSdkTest, LoggingSwitchOnlyChangesTheLog) {
  host::AnalyticsSdk sdk(data.Path());
  sdk.Start("c41d7e02a9f3b6580d2e91ab", "umeng");
  sdk.SetLogEnabled(false);
  sdk.Event("adltv", "adltv");
  EXPECT_FALSE(log.Contains("event adltv"));
  EXPECT_EQ(JsonLines(File()).size(), 1u);
}

TEST_F(AnalyticsSdkTest, UnwritableFolderWarnsOnceAndTheGameGoesOn) {
  // The parent folder doesn't exist either, so the file can't be opened. Two events follow to show
  // that the warning isn't repeated for each.
  host::AnalyticsSdk sdk(data.Path() / "missing" / "folder");
  sdk.Start("c41d7e02a9f3b6580d2e91ab", "umeng");
  sdk.Event("a", "a");
  sdk.Event("b", "b");
  EXPECT_EQ(log.Count("cannot write"), 1);
}

}  // namespace
}  // namespace host_test
