// The installer as a user starts it: options, exit codes, screen files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run_program.h"

namespace qvr {
namespace {

// A message on standard error is one line of printable ASCII, however hostile the input.
void ExpectOnePrintableLine(const std::string& err, const std::string& what) {
  // Without this assert, an empty message would slip through the next check: find returns npos,
  // and err.size() - 1 wraps round to npos as well. The ASSERT returns from this helper only, so
  // the caller's test still runs on.
  ASSERT_FALSE(err.empty()) << what;
  // The first newline must be the last byte, so the message is exactly one line. For example,
  // "a\nb\n" finds '\n' at 1 against size - 1 = 3 and fails.
  EXPECT_EQ(err.find('\n'), err.size() - 1) << what << ": " << err;
  // This bound makes over-long inputs, such as the 3,000,000-character key name below, be cut
  // short in the message.
  EXPECT_LT(err.size(), 200u) << what;
  // Bytes are read as unsigned char so that bytes of 0x80 and above are compared as large values,
  // not negative ones; only 0x20 to 0x7E pass.
  for (unsigned char c : err.substr(0, err.size() - 1))
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << what << ": byte " << int(c) << " in " << err;
}

// Enter on the first menu item ends the installer with code 0. Both the text screen and the raw
// screen are written at exit.
TEST(QvrinstTest, QuitLeavesBannerInScreenFilesAndExitsZero) {
  TempDir dir;
  auto result = RunProgram({"qvrinst", "--keys", "{Enter}", "--screen", dir / "s.txt",
                            "--screen-raw", dir / "s.raw"},
                           dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  std::string text = ReadFile(dir / "s.txt");
  EXPECT_NE(text.find("\n║░░░▄▄▄\n║▄▄▄▄▄▄\n║ QVRINST v1.10"), std::string::npos) << text;
  std::string raw = ReadFile(dir / "s.raw");
  // The raw screen holds 80 columns by 25 rows, with a character byte and an attribute byte per
  // cell: 80 × 25 × 2 = 4000.
  ASSERT_EQ(raw.size(), 4000u);
  // A cell's offset is ((row - 1) × 80 + (column - 1)) × 2, so row 21, column 2 is 3202. Its
  // attribute is the byte after it.
  int banner = (20 * 80 + 1) * 2;  // row 21, column 2
  EXPECT_EQ(static_cast<uint8_t>(raw[banner]), 0xB0);
  EXPECT_EQ(static_cast<uint8_t>(raw[banner + 1]), 0x17);
}

// Monochrome is asked for in two ways, by option or by environment, and each case runs in a fresh
// folder. Both must give the same attribute bytes.
TEST(QvrinstTest, MonochromeFromOptionOrNoColor) {
  struct Case { std::vector<std::string> args, env; } cases[] = {
      {{"qvrinst", "--mono", "--keys", "{Shot}", "--screen-raw", "s.raw"}, {}},
      {{"qvrinst", "--keys", "{Shot}", "--screen-raw", "s.raw"}, {"NO_COLOR=1"}},
  };
  for (auto& c : cases) {
    TempDir dir;
    auto result = RunProgram(c.args, dir.path, c.env);
    // {Shot} is the last key, so the script runs out and the code is 250.
    EXPECT_EQ(result.exit_code, 250);
    // {Shot} writes the numbered copy, s.raw.1.
    std::string raw = ReadFile(dir / "s.raw.1");
    ASSERT_EQ(raw.size(), 4000u);
    // The offset is (1 × 80 + 11) × 2 = 182; the attribute checked is at 183.
    int title = (1 * 80 + 11) * 2;  // row 2, column 12
    EXPECT_EQ(static_cast<uint8_t>(raw[title + 1]), 0x07);
    int letter = (9 * 80 + 23) * 2;  // row 10, column 24
    EXPECT_EQ(static_cast<uint8_t>(raw[letter + 1]), 0x0F);
  }
}

// After {Shot} nothing changes, so the screen written when the script runs out equals the shot.
// The error names the cause.
TEST(QvrinstTest, RunOutKeyScriptExitsWith250AfterWritingScreens) {
  TempDir dir;
  auto result =
      RunProgram({"qvrinst", "--keys", "{Up}{Shot}", "--screen", "s.txt"}, dir.path);
  EXPECT_EQ(result.exit_code, 250);
  EXPECT_NE(result.err.find("key script ended"), std::string::npos);
  EXPECT_NE(ReadFile(dir / "s.txt").find("c) QVR HST License / Order Info"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "s.txt.1"), ReadFile(dir / "s.txt"));
}

// "@keys" reads the script from that file, and newlines between the keys are accepted. A file that
// cannot be read gives code 2.
TEST(QvrinstTest, KeyScriptFromFile) {
  TempDir dir;
  WriteFile(dir / "keys", "{Down}\n{Up}\n{Enter}\n");
  EXPECT_EQ(RunProgram({"qvrinst", "--keys", "@keys"}, dir.path).exit_code, 0);
  auto missing = RunProgram({"qvrinst", "--keys", "@nokeys"}, dir.path);
  EXPECT_EQ(missing.exit_code, 2);
  // Three gigabytes (sparse) are no key script: refused before any of it is read.
  { std::ofstream huge(dir / "huge"); }
  std::filesystem::resize_file(dir / "huge", 3'000'000'000);
  auto huge = RunProgram({"qvrinst", "--keys", "@huge"}, dir.path);
  EXPECT_EQ(huge.exit_code, 2);
  EXPECT_EQ(huge.err, "qvrinst: cannot read key script file 'huge': larger than 4194304 bytes"
                      " (see --help)\n");
}

// Each script is wrong in its own way. The message must show the offending bytes escaped as \xNN
// and still pass ExpectOnePrintableLine.
TEST(QvrinstTest, HostileKeyScriptsAreRefusedInOnePrintableLine) {
  struct Case { std::string script, says; } cases[] = {
      {"{Ent\ner}", "unknown key {Ent\\x0aer}"},
      {"{\x1b[31mRED}", "unknown key {\\x1b[31mRED}"},
      {"a\xff", "invalid UTF-8 at offset 1"},
      {"\xc0\xbb", "invalid UTF-8 at offset 0"},
      {"\xc3\x83", "character U+00C3 has no code page 437 key"},
      {"{Burst}ab", "{Burst} at offset 0 has no {/Burst}"},
      {"@long", "unknown key {kkkkk"},
  };
  TempDir dir;
  // The file is 3,000,002 bytes, under the 4194304-byte limit, so it is read. The unknown key then
  // must be shortened to keep the message under 200 bytes; only its start "{kkkkk" is checked.
  WriteFile(dir / "long", "{" + std::string(3'000'000, 'k') + "}");
  for (auto& c : cases) {
    auto result = RunProgram({"qvrinst", "--keys", c.script}, dir.path);
    EXPECT_EQ(result.exit_code, 2) << c.says;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    ExpectOnePrintableLine(result.err, c.says);
  }
}

// {Up}{Down} returns to the starting item, and the empty burst between {Down} and {Shot} must not
// move it.
TEST(QvrinstTest, AnEmptyBurstTypesNothing) {
  TempDir dir;
  auto result = RunProgram(
      {"qvrinst", "--keys", "{Up}{Down}{Burst}{/Burst}{Shot}{Enter}", "--screen", "s.txt"},
      dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;  // Enter on "Quit to DOS"
  EXPECT_NE(ReadFile(dir / "s.txt.1").find("d) Quit to DOS"), std::string::npos);
}

TEST(QvrinstTest, LicencePagesTakeABurstAfterAnArrowKeyAtTheNextPrompt) {
  TempDir dir;
  // c opens the information menu, b the licence; x passes screen 1 and {Down} screen 2.
  auto result = RunProgram(
      {"qvrinst", "--keys", "cbx{Down}{Shot}{Burst}x{Esc}{/Burst}", "--screen", "s.txt"},
      dir.path);
  // The script ends after the burst, hence 250. The shot, taken before the burst, shows screen 3;
  // the final screen, written after it, shows screen 4.
  EXPECT_EQ(result.exit_code, 250);
  std::string shot = ReadFile(dir / "s.txt.1");
  EXPECT_NE(shot.find("\n│ DISTRIBUTION."), std::string::npos) << shot;  // screen 3
  std::string last = ReadFile(dir / "s.txt");
  EXPECT_NE(last.find("\n│ DISCLAIMER OF WARRANTY"), std::string::npos) << last;  // screen 4
}

// --headless with no script gives the same code as a script that runs out, with its own message.
TEST(QvrinstTest, HeadlessWithoutKeysSaysThereAreNone) {
  TempDir dir;
  auto result = RunProgram({"qvrinst", "--headless"}, dir.path);
  EXPECT_EQ(result.exit_code, 250);
  EXPECT_EQ(result.err, "no keys to read: --headless without --keys\n");
}

// Each bad command line must give code 2, one printable line on standard error and nothing on
// standard output. Among the cases, "--head" shows that a shortened option name is refused. Others
// carry escape sequences or a non-ASCII byte, which must come out escaped.
TEST(QvrinstTest, BadCommandLinesAreRefusedWithOneLineAndCodeTwo) {
  std::vector<std::vector<std::string>> cases = {
      {"qvrinst", "--bogus"},
      {"qvrinst", "--keys"},
      {"qvrinst", "--keys", "{Nope}"},
      {"qvrinst", "--drive", "D"},
      {"qvrinst", "--drive", "D=/nonexistent/qvr/dir", "--headless"},
      {"qvrinst", "--lastdrive", "12"},
      {"qvrinst", "--mono=yes"},
      {"qvrinst", "--head"},
      {"qvrinst", "-x"},
      {"qvrinst", "--\x1b[31m"},
      {"qvrinst", "--drive", "D=/nonexistent/\x1b[31m\n", "--headless"},
      {"qvrinst", "--screen", "s.txt", "--lastdrive", "\xc3\xa9"},
  };
  for (auto& args : cases) {
    TempDir dir;
    auto result = RunProgram(args, dir.path);
    // args.back() names the failing case in the test output.
    EXPECT_EQ(result.exit_code, 2) << args.back();
    ExpectOnePrintableLine(result.err, args.back());
    EXPECT_TRUE(result.out.empty()) << args.back();
  }
}

TEST(QvrinstTest, HelpAndVersion) {
  TempDir dir;
  auto help = RunProgram({"qvrinst", "--help"}, dir.path);
  EXPECT_EQ(help.exit_code, 0);
  for (const char* option : {"--drive X=DIR", "--lastdrive X", "--mono", "--keys SCRIPT",
                             "--headless", "--screen FILE", "--screen-raw FILE",
                             "--printer TARGET", "--run-with CMD", "--help", "--version",
                             "\n  --   "})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  auto version = RunProgram({"qvrinst", "--version"}, dir.path);
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_NE(version.out.find("1.10"), std::string::npos);
}

TEST(QvrinstTest, WithoutTerminalOrScriptItSaysWhatToDo) {
  TempDir dir;
  auto result = RunProgram({"qvrinst"}, dir.path);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("terminal"), std::string::npos) << result.err;
}

TEST(QvrinstTest, DoubleDashEndsTheOptions) {
  TempDir dir;
  // After "--" the letter d is the installer's argument: it quits without reading a key.
  auto result = RunProgram({"qvrinst", "--keys", "", "--", "d"}, dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // With the empty script, the menu runs out of keys and ends with 250.
  auto dashed = RunProgram({"qvrinst", "--keys", "", "--", "--mono"}, dir.path);
  EXPECT_EQ(dashed.exit_code, 250);  // "--mono" is an argument now: the menu waits for a key
}

// The unwritable screen file is only reported on standard error. The argument d still makes the
// exit code 0.
TEST(QvrinstTest, ScreenFileThatCannotBeWrittenIsReportedWithoutChangingTheExitCode) {
  TempDir dir;
  auto result = RunProgram({"qvrinst", "--keys", "", "--screen", "no/such/dir/s.txt", "d"},
                           dir.path);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.err.find("cannot write screen file no/such/dir/s.txt"), std::string::npos)
      << result.err;
}

}  // namespace
}  // namespace qvr
