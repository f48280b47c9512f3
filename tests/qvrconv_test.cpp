// The converter as a user starts it: in a directory holding SUPP, messages on standard output,
// exit codes, the new phone directory's bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "run_program.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

const std::string kBanner =
    "QVR v8.8 to QVR HST v1.xx Dialing Directory Conversion Utility\n"
    "Copyright (C) 1993 Basalt Ridge Software. All rights reserved.\n";

// An old entry: name, number, speed " 2400", D, E, F, init string, 8 unread, H "5 ", I.
std::string OldEntry(const std::string& name) {
  std::string entry = (name + std::string(25, ' ')).substr(0, 25) + "555-0100       " + " 2400" +
                      "D81" + "ATZ                 " + "xxxxxxxx" + "5 " + "0" + "xx";
  EXPECT_EQ(entry.size(), 81u);
  return entry;
}

std::string NewEntry(const std::string& name) {
  std::string entry = static_cast<char>(name.size()) + name + std::string(25 - name.size(), ' ');
  entry += "\x08" "555-0100" + std::string(8, ' ');
  entry += "\x14" "ATZ                 ";
  entry += std::string(1, '\0') + std::string(8, ' ');
  entry += std::string("\x60\x09" "D\x08\x01\x00", 6) + std::string(18, '\0') + "\x05";
  EXPECT_EQ(entry.size(), 98u);
  return entry;
}

TEST(QvrconvTest, ConvertsTheOldDirectoryAndReportsItsPages) {
  TempDir dir;
  fs::create_directory(dir / "SUPP");
  std::string old_file, new_file;
  for (int n = 1; n <= 39; ++n) {
    old_file += OldEntry("  BBS " + std::to_string(n));
    new_file += NewEntry("BBS " + std::to_string(n));
  }
  WriteFile(dir / "SUPP/QVR.P", old_file);
  WriteFile(dir / "SUPP/QVRHST.FON", std::string(10000, 'Q'));
  auto result = RunProgram({"qvrconv"}, dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, kBanner +
                            "Working. . . Done!\n\n"
                            "Your new SUPP\\QVRHST.FON has been created and contains 3 pages.\n\n"
                            "You may want to save your old SUPP\\QVR.P phone directory just in "
                            "case!\n\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadFile(dir / "SUPP/QVRHST.FON"), new_file);
  EXPECT_EQ(ReadFile(dir / "SUPP/QVR.P"), old_file);
}

TEST(QvrconvTest, ReportedErrorsHaveTheirExitCodesAndLeaveTheNewFileAlone) {
  enum Setup { kNoSupp, kNoOldFile, kReadOnlyOld, kDamagedOld, kReadOnlyNew };
  struct Case {
    Setup setup;
    int exit_code;
    std::string message;
  } cases[] = {
      {kNoSupp, 1, "ERROR: Cannot open SUPP\\QVR.P"},
      {kNoOldFile, 1, "ERROR: Cannot open SUPP\\QVR.P"},
      {kReadOnlyOld, 1, "ERROR: Cannot open SUPP\\QVR.P"},
      {kDamagedOld, 3, "ERROR: SUPP\\QVR.P is damaged: its size is not a multiple of 81 bytes"},
      {kReadOnlyNew, 2, "ERROR: Cannot create SUPP\\QVRHST.FON"},
  };
  const std::string kept = "an earlier phone directory";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + " (case " + std::to_string(c.setup) + ")");
    TempDir dir;
    if (c.setup != kNoSupp) {
      fs::create_directory(dir / "SUPP");
      WriteFile(dir / "SUPP/QVRHST.FON", kept);
    }
    if (c.setup == kReadOnlyOld || c.setup == kReadOnlyNew) {
      WriteFile(dir / "SUPP/QVR.P", OldEntry("BBS"));
      chmod((dir / (c.setup == kReadOnlyOld ? "SUPP/QVR.P" : "SUPP/QVRHST.FON")).c_str(), 0444);
    }
    if (c.setup == kDamagedOld) WriteFile(dir / "SUPP/QVR.P", OldEntry("BBS") + "12345");
    auto result = RunProgram({"qvrconv"}, dir.path);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_EQ(result.out, kBanner + "\n" + c.message + "\n");
    EXPECT_EQ(result.err, "");
    if (c.setup == kNoSupp) {
      EXPECT_FALSE(fs::exists(dir / "SUPP"));
    } else {
      EXPECT_EQ(ReadFile(dir / "SUPP/QVRHST.FON"), kept);
      EXPECT_FALSE(fs::exists(dir / "SUPP/QVRHST.$$$"));
    }
  }
}

TEST(QvrconvTest, EmptyOldDirectoryGivesAnEmptyNewOneOfNoPages) {
  TempDir dir;
  fs::create_directory(dir / "SUPP");
  WriteFile(dir / "SUPP/QVR.P", "");
  WriteFile(dir / "SUPP/QVRHST.FON", "an earlier phone directory");
  auto result = RunProgram({"qvrconv"}, dir.path);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("Working. . . Done!\n\nYour new SUPP\\QVRHST.FON has been created "
                            "and contains 0 pages.\n"),
            std::string::npos)
      << result.out;
  EXPECT_TRUE(fs::exists(dir / "SUPP/QVRHST.FON"));
  EXPECT_EQ(ReadFile(dir / "SUPP/QVRHST.FON"), "");
}

TEST(QvrconvTest, DiskFullIsTheRunTimeErrorReportAndKeepsTheNewFile) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  fs::create_directory(dir / "SUPP");
  WriteFile(dir / "SUPP/QVR.P", OldEntry("BBS ONE") + OldEntry("BBS TWO"));
  WriteFile(dir / "SUPP/QVRHST.FON", "an earlier phone directory");
  // The new file is written beside the old one first; here that leads to a full device.
  fs::create_symlink("/dev/full", dir / "SUPP/QVRHST.$$$");
  auto result = RunProgram({"qvrconv"}, dir.path);
  EXPECT_EQ(result.exit_code, 101);
  EXPECT_EQ(result.out, kBanner + "Working. . .");
  EXPECT_EQ(result.err.rfind("Runtime error 101 at ", 0), 0u) << result.err;
  EXPECT_EQ(result.err.back(), '\n');
  EXPECT_EQ(ReadFile(dir / "SUPP/QVRHST.FON"), "an earlier phone directory");
}

TEST(QvrconvTest, HelpAndVersionTouchNoFiles) {
  struct Case {
    std::string option, start;
  } cases[] = {{"--help", "Usage: qvrconv [options]\n"}, {"--version", "qvrconv v1.10"}};
  for (const Case& c : cases) {
    TempDir dir;
    fs::create_directory(dir / "SUPP");
    WriteFile(dir / "SUPP/QVR.P", OldEntry("BBS"));
    auto result = RunProgram({"qvrconv", c.option}, dir.path);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out.rfind(c.start, 0), 0u) << result.out;
    EXPECT_FALSE(fs::exists(dir / "SUPP/QVRHST.FON"));
  }
}

}  // namespace
}  // namespace qvr
