/*
 * Feeds argument lists straight to ParseCommandLine and checks the returned ParseResult, without
 * starting a game. A parameterised suite covers refusals, looking only for a telling part of each
 * message, while the plain tests pin exact wording, help, option values and subcommands. A refusal
 * shows as a non-empty error, so the tests of accepted input look at the error or at the options
 * that were filled in.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace app {
namespace {

// One refused command line and a piece of text its error must contain. That piece may name a
// different option from the one given, as when --record alone is told about --autoplay.
struct BadUsage {
  std::vector<std::string> args;
  std::string mentions;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadUsage. It shows a failing case as its command line.
void PrintTo(const BadUsage& usage, std::ostream* out) {
  for (const std::string& arg : usage.args) *out << arg << ' ';
}

class BadUsageTest : public ::testing::TestWithParam<BadUsage> {};

TEST_P(BadUsageTest, IsRefusedWithAMessageNamingTheProblem) {
  ParseResult result = ParseCommandLine(GetParam().args);
  // No case has an empty `mentions`, so an accepted command line, with its empty error, fails
  // here.
  EXPECT_NE(result.error.find(GetParam().mentions), std::string::npos) << result.error;
}

// The cases cover unknown flags, values out of range or with trailing characters, missing and
// empty values, and options that are fine alone but clash. An empty value is refused in both
// spellings, as a separate word and after "=".
INSTANTIATE_TEST_SUITE_P(
    Flags, BadUsageTest,
    ::testing::Values(BadUsage{{"--bogus"}, "--bogus"}, BadUsage{{"--lang", "fr"}, "--lang"},
                      BadUsage{{"--seed", "-3"}, "--seed"}, BadUsage{{"--seed", "12x"}, "--seed"},
                      BadUsage{{"--frames", "0"}, "--frames"}, BadUsage{{"--ads", "sometimes"}, "--ads"},
                      BadUsage{{"--build", "beta"}, "--build"}, BadUsage{{"--data-dir"}, "needs a value"},
                      BadUsage{{"--at", "soon"}, "--at"}, BadUsage{{"--headless", "--screenshot", "a.png"}, "window"},
                      BadUsage{{"--autoplay", "0"}, "--autoplay"}, BadUsage{{"--autoplay", "-2"}, "--autoplay"},
                      BadUsage{{"--autoplay", "3x"}, "--autoplay"}, BadUsage{{"--skill", "great"}, "--skill"},
                      BadUsage{{"--record", "r.txt"}, "--autoplay"},
                      BadUsage{{"--headless", "--autoplay", "1", "--script", "s"}, "choose one"},
                      BadUsage{{"--multisamples", "3"}, "--multisamples"},
                      BadUsage{{"--multisamples", "4x"}, "--multisamples"},
                      BadUsage{{"--headless", "--multisamples", "4"}, "window"},
                      BadUsage{{"--screenshot", "a.png", "--at", "inf"}, "--at must be a number of seconds from 0 to 86400, not 'inf'"},
                      BadUsage{{"--screenshot", "a.png", "--at", "nan"}, "--at must be"},
                      BadUsage{{"--screenshot", "a.png", "--at", "-1"}, "--at must be"},
                      BadUsage{{"--headless", "--at", "3"}, "add --screenshot FILE"},
                      BadUsage{{"--data-dir", ""}, "--data-dir needs a name, not ''"},
                      BadUsage{{"--data-dir="}, "--data-dir needs a name"},
                      BadUsage{{"--assets", ""}, "--assets needs a name"},
                      BadUsage{{"--script", ""}, "--script needs a name"},
                      BadUsage{{"--autoplay", "2", "--screenshot", "a.png", "--at", "12"}, "choose one"},
                      BadUsage{{"--headless=yes"}, "--headless takes no value"},
                      BadUsage{{"stray"}, "unexpected 'stray'"},
                      BadUsage{{"--headless", "--stats"}, "window"}));

// Every refused value is worded alike: "NAME must be WANTED, not 'VALUE'".
TEST(CommandLineTest, RefusedValuesShareOneWording) {
  // The upper limit is 2^32 - 1, the largest 32-bit unsigned value.
  EXPECT_EQ(ParseCommandLine({"--seed", "-3"}).error, "--seed must be a whole number from 0 to 4294967295, not '-3'");
  EXPECT_EQ(ParseCommandLine({"--frames", "0"}).error, "--frames must be a whole number from 1 to 1000000000, not '0'");
  EXPECT_EQ(ParseCommandLine({"--lang", "fr"}).error, "--lang must be en or ch, not 'fr'");
  EXPECT_EQ(ParseCommandLine({"--skill", "great"}).error, "--skill must be perfect, good, casual or random, not 'great'");
  // The argument holds a real escape byte. The message must spell it out as the four printable
  // characters \x1b, so that printing the error does not send a control sequence to the terminal.
  EXPECT_EQ(ParseCommandLine({"--seed", "\x1b[2J"}).error,
            "--seed must be a whole number from 0 to 4294967295, not '\\x1b[2J'");
}

TEST(CommandLineTest, HelpIsAskedForAnywhere) {
  // The last case puts an unknown flag after --help: help still wins and no error is reported.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"--headless", "--help"}, {"--help", "--bogus"}}) {
    const ParseResult result = ParseCommandLine(args);
    EXPECT_TRUE(result.help) << args.size();
    EXPECT_TRUE(result.error.empty()) << result.error;
  }
}

TEST(CommandLineTest, ReadsEveryOption) {
  ParseResult result = ParseCommandLine({"--headless", "--data-dir", "d", "--assets", "a", "--lang", "en", "--build",
                                         "debug", "--seed", "7", "--ads", "never", "--log", "l", "--script", "s",
                                         "--frames", "9", "--scene", "AdTestScene"});
  ASSERT_TRUE(result.error.empty()) << result.error;
  const Options& o = result.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.assetsDir, "a");
  EXPECT_EQ(o.language, "en");
  EXPECT_EQ(o.build, "debug");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.ads, "never");
  EXPECT_EQ(o.frames, 9);
  EXPECT_EQ(o.scene, "AdTestScene");
  // Covers the "=" spelling, and a lone "-" that is taken as the value of --log rather than as a
  // stray word.
  EXPECT_EQ(ParseCommandLine({"--seed=9", "--log", "-"}).options.seed, 9u);
  // 2.5 has an exact float value, so plain equality is enough.
  EXPECT_EQ(ParseCommandLine({"--screenshot", "a.png", "--at", "2.5"}).options.screenshotAt, 2.5f);
}

TEST(CommandLineTest, MultisamplesAreTheWindowsChoiceUnlessAsked) {
  // Unset means that nobody chose a number, and "auto" gives the same result as leaving the option
  // out.
  EXPECT_FALSE(ParseCommandLine({}).options.multisamples);
  EXPECT_FALSE(ParseCommandLine({"--multisamples", "auto"}).options.multisamples);
  // Zero is a real choice and must stay distinct from unset.
  EXPECT_EQ(ParseCommandLine({"--multisamples", "0"}).options.multisamples, 0);
  EXPECT_EQ(ParseCommandLine({"--multisamples", "4"}).options.multisamples, 4);
}

TEST(CommandLineTest, SubcommandsKeepTheirWords) {
  ParseResult result = ParseCommandLine({"prefs", "--data-dir", "d", "set", "k", "int", "5"});
  EXPECT_EQ(result.options.subcommand, "prefs");
  // The words after the subcommand keep their order, --data-dir and its value included.
  EXPECT_EQ(result.options.subcommandArgs, (std::vector<std::string>{"--data-dir", "d", "set", "k", "int", "5"}));
}

}  // namespace
}  // namespace app
