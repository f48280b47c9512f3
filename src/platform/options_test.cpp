/*
 * Tests ParseOptions and UsageText by turning word lists into an argv through Parse and checking
 * the resulting Options fields or the exact error text. The cases cover each option landing in its
 * field, the order of plain arguments and the "--" end marker, one-line fault messages with
 * outside input escaped and cut by QuoteInput, reading a key script from an @FILE under a size
 * limit, and which options each program's help lists.
 */
#include "platform/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/quote.h"
#include "platform/test_files.h"

namespace qvr {
namespace {

// Parses a command line given as words (the program's name first).
bool Parse(std::vector<std::string> words, OptionSet set, Options& options, std::string& error) {
  // The argv pointers point into the strings of the local copy `words`, so that copy must outlive
  // the call; the trailing null ends the array as in a real main, while argc counts only the
  // words.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return ParseOptions(static_cast<int>(words.size()), argv.data(), set, options, error);
}

TEST(OptionsTest, EveryOptionLandsInItsField) {
  Options o;
  std::string error;
  ASSERT_TRUE(Parse({"/bin/qvrinst", "--drive", "c=/tmp", "--drive=D=/var", "--lastdrive", "f",
                     "--mono", "--screen", "s.txt", "--screen-raw=s.raw", "--printer", "|lpr",
                     "--run-with", "sh -c", "--keys", "{Enter}"},
                    OptionSet::kInstaller, o, error))
      << error;
  // Only the last path component is kept as the program's name: "/bin/qvrinst" gives "qvrinst".
  EXPECT_EQ(o.program, "qvrinst");
  // Drive letters are stored upper-cased, and both the separate-value form and the "--drive=" form
  // are accepted: "c=/tmp" lands under 'C'.
  EXPECT_EQ(o.drives, (std::map<char, std::string>{{'C', "/tmp"}, {'D', "/var"}}));
  // The lastdrive letter is upper-cased too: "f" gives 'F'.
  EXPECT_EQ(o.lastdrive, 'F');
  EXPECT_TRUE(o.mono);
  EXPECT_EQ(o.screen_file, "s.txt");
  EXPECT_EQ(o.screen_raw_file, "s.raw");
  EXPECT_EQ(o.printer, "|lpr");
  EXPECT_EQ(o.run_with, "sh -c");
  EXPECT_EQ(o.keys, "{Enter}");
  EXPECT_TRUE(o.headless);  // implied by --keys
  EXPECT_TRUE(o.arguments.empty());
}

// Options may sit between arguments, only the first "--" ends the options (a later "--" is an
// argument), and a lone "-" is an argument, not an option.
TEST(OptionsTest, ArgumentsKeepTheirOrderAndDoubleDashEndsTheOptions) {
  struct Case {
    std::vector<std::string> words, arguments;
    bool mono;
  } cases[] = {
      {{"qvrinst", "b", "--mono", "x"}, {"b", "x"}, true},
      {{"qvrinst", "--", "--mono", "d"}, {"--mono", "d"}, false},
      {{"qvrinst", "a", "--", "--"}, {"a", "--"}, false},
      {{"qvrinst", "-"}, {"-"}, false},
      {{"qvrinst", "--keys", "--mono"}, {}, false},  // a value may look like an option
  };
  for (auto& c : cases) {
    Options o;
    std::string error;
    ASSERT_TRUE(Parse(c.words, OptionSet::kInstaller, o, error)) << error;
    // words[1], the first word after the program name, labels the failing case.
    EXPECT_EQ(o.arguments, c.arguments) << c.words[1];
    EXPECT_EQ(o.mono, c.mono) << c.words[1];
  }
}

// The option's name is reported without any "=value", and a prefix such as "--head" or "--scr" is
// not taken as an abbreviation; the converter set refuses the installer-only options.
TEST(OptionsTest, FaultsAreOneLineThatNamesThem) {
  // Worked cut: "--" plus 1000 'o' is 1002 characters, QuoteInput keeps 60 of them ("--" and 58
  // 'o') and adds "...".
  struct Case { std::vector<std::string> words; OptionSet set; std::string error; } cases[] = {
      {{"qvrinst", "--bogus=1"}, OptionSet::kInstaller, "unknown option --bogus"},
      {{"qvrinst", "--head"}, OptionSet::kInstaller, "unknown option --head"},
      {{"qvrinst", "--scr", "x"}, OptionSet::kInstaller, "unknown option --scr"},
      {{"qvrinst", "-x"}, OptionSet::kInstaller, "unknown option -x"},
      {{"qvrinst", "--mono=yes"}, OptionSet::kInstaller, "--mono takes no value"},
      {{"qvrinst", "--keys"}, OptionSet::kInstaller, "option --keys needs a value"},
      {{"qvrinst", "--drive", "D"}, OptionSet::kInstaller, "--drive wants X=DIR, got 'D'"},
      {{"qvrinst", "--lastdrive", "12"}, OptionSet::kInstaller,
       "--lastdrive wants a drive letter, got '12'"},
      {{"qvrconv", "--drive", "C=/tmp"}, OptionSet::kConverter, "unknown option --drive"},
      {{"qvrconv", "--run-with=sh"}, OptionSet::kConverter, "unknown option --run-with"},
      // Outside input is shown escaped and cut.
      {{"qvrinst", "--\x1b[31mred\n"}, OptionSet::kInstaller, "unknown option --\\x1b[31mred\\x0a"},
      {{"qvrinst", "--" + std::string(1000, 'o')}, OptionSet::kInstaller,
       "unknown option --" + std::string(58, 'o') + "..."},
      {{"qvrinst", "--drive", "\x7f"}, OptionSet::kInstaller, "--drive wants X=DIR, got '\\x7f'"},
  };
  for (auto& c : cases) {
    Options o;
    std::string error;
    // Every fault must both return false and leave the one-line message in `error`.
    EXPECT_FALSE(Parse(c.words, c.set, o, error)) << c.words[1];
    EXPECT_EQ(error, c.error);
  }
}

TEST(OptionsTest, KeyScriptFileIsReadUpToItsLimit) {
  TempDir dir;
  WriteFile(dir / "keys", "{Down}\n{Enter}\n");
  // Sparse: three gigabytes that take no disk space, refused before any is read.
  { std::ofstream huge(dir / "huge"); }
  // The test expects the file's size to be refused before any byte is read, with the limit given
  // in the message as 4194304 bytes.
  std::filesystem::resize_file(dir / "huge", 3'000'000'000);
  Options o;
  std::string error;
  ASSERT_TRUE(Parse({"qvrinst", "--keys", "@" + dir / "keys"}, OptionSet::kInstaller, o, error));
  EXPECT_EQ(o.keys, "{Down}\n{Enter}\n");
  // The same Options is reused after the successful parse, so this only checks the return value
  // and the new error text.
  EXPECT_FALSE(Parse({"qvrinst", "--keys", "@" + dir / "huge"}, OptionSet::kInstaller, o, error));
  EXPECT_EQ(error, "cannot read key script file '" + QuoteInput(dir / "huge") +
                       "': larger than 4194304 bytes");
  EXPECT_FALSE(Parse({"qvrinst", "--keys", "@" + dir / "none"}, OptionSet::kInstaller, o, error));
  // Only the system's own text for a missing file is searched for, so the rest of the message's
  // wording is left free.
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

// Each listed string carries two leading spaces and a trailing space, so it only matches an option
// at the head of a help line; "\n  --  " stands for the line about the end marker.
TEST(OptionsTest, HelpListsEveryOptionEachProgramTakes) {
  struct Case { OptionSet set; std::vector<std::string> listed, absent; } cases[] = {
      {OptionSet::kInstaller,
       {"  --drive X=DIR ", "  --lastdrive X ", "  --printer TARGET ", "  --run-with CMD ",
        "  --mono ", "  --keys SCRIPT ", "  --headless ", "  --screen FILE ",
        "  --screen-raw FILE ", "  --help ", "  --version ", "\n  --  "},
       {}},
      {OptionSet::kConverter,
       {"  --printer TARGET ", "  --mono ", "  --keys SCRIPT ", "  --headless ", "  --screen FILE ",
        "  --screen-raw FILE ", "  --help ", "  --version "},
       {"--drive", "--lastdrive", "--run-with", "\n  --  "}},
  };
  for (auto& c : cases) {
    // The program name passed in is "prog", so no case depends on the real program name.
    std::string text = UsageText(c.set, "prog");
    for (auto& option : c.listed) EXPECT_NE(text.find(option), std::string::npos) << option;
    for (auto& option : c.absent) EXPECT_EQ(text.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace qvr
