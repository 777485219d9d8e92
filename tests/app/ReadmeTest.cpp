/*
 * Checks README.md against the program, so that the two cannot drift apart unnoticed. Section cuts
 * the part under one heading out of the lines of the file. One test compares the options in the
 * table there with app::OptionNames in both directions; the other runs the example command through
 * the shell and compares its output with the line printed below it.
 */
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadmeLines() {
  std::ifstream in(fs::path(TAPBRAWL_SOURCE_DIR) / "README.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of the section that starts with the heading `heading`.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& heading) {
  // The heading must equal the whole line; renaming it in README.md yields an empty section, which
  // the tests report as a failure.
  auto begin = std::find(lines.begin(), lines.end(), heading);
  if (begin == lines.end()) return {};
  // Only "## " ends a section. A "### " line has a third # where the space would be, so
  // subsections stay inside.
  auto end = std::find_if(begin + 1, lines.end(), [](const std::string& line) { return line.rfind("## ", 0) == 0; });
  return {begin, end};
}

// Returns an empty string when the file cannot be opened.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The README's option table names every option the command line reads, and
// nothing it does not; the usage text does too.
TEST(Readme, TheOptionTableNamesEveryOptionOfTheCommandLine) {
  const std::vector<std::string> section = Section(ReadmeLines(), "## Command line");
  ASSERT_FALSE(section.empty()) << "no '## Command line' section in README.md";
  std::set<std::string> inTable;
  // A cell may name two options: `--screenshot FILE --at SECONDS`.
  const std::regex option("[` ](--[a-z-]+)");
  for (const std::string& line : section) {
    // Keeps only rows whose first cell opens with an option, which skips the table's header, its
    // separator and the prose.
    if (line.rfind("| `--", 0) != 0) continue;
    // Cut at the first column border, so options mentioned in a description do not count as
    // documented.
    const std::string firstCell = line.substr(0, line.find(" | "));
    for (std::sregex_iterator it(firstCell.begin(), firstCell.end(), option), end; it != end; ++it) {
      // Group 1 leaves out the backtick or space that the pattern requires before the dashes.
      inTable.insert((*it)[1]);
    }
  }
  const std::vector<std::string> names = app::OptionNames();
  const std::set<std::string> known(names.begin(), names.end());
  for (const std::string& name : known) {
    EXPECT_TRUE(inTable.count(name)) << name << " is missing from README.md's option table";
    EXPECT_NE(app::UsageText().find("  " + name), std::string::npos) << name << " is missing from the usage text";
  }
  for (const std::string& name : inTable) {
    EXPECT_TRUE(known.count(name)) << "README.md's option table names " << name << ", which the command line refuses";
  }
}

// The autoplay example's line is what that command prints on a fresh data dir.
TEST(Readme, TheAutoplayExamplePrintsWhatTheReadmeShows) {
  const std::vector<std::string> section = Section(ReadmeLines(), "## Autoplay, campaigns and replays");
  auto command = std::find_if(section.begin(), section.end(),
                              [](const std::string& line) { return line.rfind("$ tapbrawl ", 0) == 0; });
  ASSERT_NE(command, section.end()) << "no '$ tapbrawl ...' example in the autoplay section";
  ASSERT_NE(command + 1, section.end());
  // The example shows its output as the single line right below the command.
  const std::string shown = *(command + 1);

  const char* assets = std::getenv("TAPBRAWL_ASSETS");
  ASSERT_NE(assets, nullptr);
  // The binary is expected beside the assets folder.
  const fs::path binary = fs::path(assets).parent_path() / "tapbrawl";
  tapbrawl_test::TempDir dir;
  const fs::path out = dir.Path() / "out.txt";
  // Replaces "$ tapbrawl" with the path of the binary and keeps the example's own options. The
  // data folder lies in a new temporary folder, so no stored progress can change the result.
  const std::string run = binary.string() + command->substr(std::string("$ tapbrawl").size()) + " --data-dir " +
                          (dir.Path() / "data").string() + " > " + out.string() + " 2> " +
                          (dir.Path() / "err.txt").string();
  // system returns a wait status, not an exit code, so it has to be decoded with the macros below.
  const int status = std::system(run.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run << "\n" << Read(dir.Path() / "err.txt");
  // The whole output is compared, so an additional line fails as well.
  EXPECT_EQ(Read(out), shown + "\n") << "README.md's autoplay example shows a line the game no longer prints";
}

}  // namespace
