// The installer as a user starts it: options, exit codes, screen files.
#include <gtest/gtest.h>

#include <algorithm>

#include "run_program.h"

namespace qvr {
namespace {

TEST(QvrinstTest, QuitLeavesBannerInScreenFilesAndExitsZero) {
  TempDir dir;
  auto result = RunProgram({"qvrinst", "--keys", "{Enter}", "--screen", dir / "s.txt",
                            "--screen-raw", dir / "s.raw"},
                           dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  std::string text = ReadFile(dir / "s.txt");
  EXPECT_NE(text.find("\n║░░░▄▄▄\n║▄▄▄▄▄▄\n║ QVRINST v1.10"), std::string::npos) << text;
  std::string raw = ReadFile(dir / "s.raw");
  ASSERT_EQ(raw.size(), 4000u);
  int banner = (20 * 80 + 1) * 2;  // row 21, column 2
  EXPECT_EQ(static_cast<uint8_t>(raw[banner]), 0xB0);
  EXPECT_EQ(static_cast<uint8_t>(raw[banner + 1]), 0x17);
}

TEST(QvrinstTest, MonochromeFromOptionOrNoColor) {
  struct Case { std::vector<std::string> args, env; } cases[] = {
      {{"qvrinst", "--mono", "--keys", "{Shot}", "--screen-raw", "s.raw"}, {}},
      {{"qvrinst", "--keys", "{Shot}", "--screen-raw", "s.raw"}, {"NO_COLOR=1"}},
  };
  for (auto& c : cases) {
    TempDir dir;
    auto result = RunProgram(c.args, dir.path, c.env);
    EXPECT_EQ(result.exit_code, 250);
    std::string raw = ReadFile(dir / "s.raw.1");
    ASSERT_EQ(raw.size(), 4000u);
    int title = (1 * 80 + 11) * 2;  // row 2, column 12
    EXPECT_EQ(static_cast<uint8_t>(raw[title + 1]), 0x07);
    int letter = (9 * 80 + 23) * 2;  // row 10, column 24
    EXPECT_EQ(static_cast<uint8_t>(raw[letter + 1]), 0x0F);
  }
}

TEST(QvrinstTest, RunOutKeyScriptExitsWith250AfterWritingScreens) {
  TempDir dir;
  auto result =
      RunProgram({"qvrinst", "--keys", "{Up}{Shot}", "--screen", "s.txt"}, dir.path);
  EXPECT_EQ(result.exit_code, 250);
  EXPECT_NE(result.err.find("key script ended"), std::string::npos);
  EXPECT_NE(ReadFile(dir / "s.txt").find("c) QVR HST License / Order Info"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "s.txt.1"), ReadFile(dir / "s.txt"));
}

TEST(QvrinstTest, KeyScriptFromFile) {
  TempDir dir;
  WriteFile(dir / "keys", "{Down}\n{Up}\n{Enter}\n");
  EXPECT_EQ(RunProgram({"qvrinst", "--keys", "@keys"}, dir.path).exit_code, 0);
  auto missing = RunProgram({"qvrinst", "--keys", "@nokeys"}, dir.path);
  EXPECT_EQ(missing.exit_code, 2);
}

TEST(QvrinstTest, BadCommandLinesAreRefusedWithOneLineAndCodeTwo) {
  std::vector<std::vector<std::string>> cases = {
      {"qvrinst", "--bogus"},
      {"qvrinst", "--keys"},
      {"qvrinst", "--keys", "{Nope}"},
      {"qvrinst", "--drive", "D"},
      {"qvrinst", "--drive", "D=/nonexistent/qvr/dir", "--headless"},
      {"qvrinst", "--lastdrive", "12"},
      {"qvrinst", "--mono=yes"},
  };
  for (auto& args : cases) {
    TempDir dir;
    auto result = RunProgram(args, dir.path);
    EXPECT_EQ(result.exit_code, 2) << args.back();
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_TRUE(result.out.empty()) << args.back();
  }
}

TEST(QvrinstTest, HelpAndVersion) {
  TempDir dir;
  auto help = RunProgram({"qvrinst", "--help"}, dir.path);
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--drive X=DIR"), std::string::npos);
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
  auto dashed = RunProgram({"qvrinst", "--keys", "", "--", "--mono"}, dir.path);
  EXPECT_EQ(dashed.exit_code, 250);  // "--mono" is an argument now: the menu waits for a key
}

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
