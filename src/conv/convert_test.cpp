/*
 * Tests the directory converter end to end: each test writes SUPP/QVR.P as a run of 81-byte old
 * records in a fresh temporary directory, runs ConvertDirectory on a Machine whose drive C is that
 * directory, and compares the 98-byte records of SUPP/QVRHST.FON, the text on the output stream,
 * the error stream and the screen. Run builds a new Machine for every call and empties both
 * streams first, so a test may loop over cases and check only the last run. Failing file calls
 * come from the FaultyFileSystem handed to the Machine.
 */
#include "conv/convert.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/faulty_file_system.h"
#include "platform/machine.h"
#include "platform/run_error.h"
#include "platform/test_files.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

const std::string kBanner =
    "QVR v8.8 to QVR HST v1.xx Dialing Directory Conversion Utility\n"
    "Copyright (C) 1993 Basalt Ridge Software. All rights reserved.\n";

std::string SuccessText(int pages) {
  return kBanner + "Working. . . Done!\n\nYour new SUPP\\QVRHST.FON has been created and contains " +
         std::to_string(pages) +
         " pages.\n\nYou may want to save your old SUPP\\QVR.P phone directory just in case!\n\n";
}

// The fields of one old record; texts are blank-padded to their width.
struct OldFields {
  std::string a = "NAME", b = "555-0100", c = "2400";
  char d = 'D', e = '8', f = '1';
  std::string g = "GGGGGGGGGGGGGGGGGGGG", h = "5";
  char i = '0';
  char unread = 'x';  // fills the bytes at 68-75 and 79-80, which the converter skips
};

// Pads with blanks, then cuts to the width, so "5" at width 2 gives "5 "; the EXPECT_LE flags a
// case text too long to fit.
std::string Padded(const std::string& text, size_t width) {
  EXPECT_LE(text.size(), width);
  return (text + std::string(width, ' ')).substr(0, width);
}

// The old layout puts a at 0, b at 25, c at 40, d, e and f at 45-47, g at 48, h at 76 and i at 78;
// with the eight and two unread bytes this makes the 81 checked below.
std::string OldRecord(const OldFields& r) {
  std::string record = Padded(r.a, 25) + Padded(r.b, 15) + Padded(r.c, 5) + r.d + r.e + r.f +
                       Padded(r.g, 20) + std::string(8, r.unread) + Padded(r.h, 2) + r.i +
                       std::string(2, r.unread);
  EXPECT_EQ(record.size(), 81u);
  return record;
}

// Runs the converter in a fresh temporary directory that is the current directory.
class ConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests use relative paths such as "SUPP/QVR.P", which name files in dir_ only while it is the
    // current directory; TearDown returns to the saved one.
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    fs::create_directory("SUPP");
  }
  void TearDown() override { fs::current_path(old_cwd_); }
  // Runs the converter with drive C on the test directory; returns the exit code.
  int Run() {
    out_.str("");
    err_.str("");
    machine_ = std::make_unique<Machine>(true, Printer::kDefaultTarget, files_);
    EXPECT_EQ(machine_->dos.Configure({{{'C', dir_.string()}}, 0, ""}), "");
    ConvertOutput output{out_, machine_->console};
    try {
      // A normal return counts as exit code 0; a RunError leaves its report line on err_ and
      // returns its own code.
      ConvertDirectory(machine_->dos, output);
      return 0;
    } catch (const ProgramExit& exit) {
      return exit.code;
    } catch (const RunError& error) {
      err_ << error.ReportLine() << "\n";
      return error.code;
    }
  }
  // A row of the screen the last run left, trailing blanks cut.
  std::string ScreenRow(int row) const {
    std::string text = machine_->page.RowText(row);
    // An all-blank row gives npos, and npos + 1 wraps to 0, so the row comes back empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::string NewFile() const { return ReadFile(dir_ / "SUPP" / "QVRHST.FON"); }

  TempDir temp_;
  FaultyFileSystem files_;
  // temp_ is declared first, so it is built before dir_ copies its path.
  fs::path dir_ = temp_.path, old_cwd_;
  std::ostringstream out_, err_;
  std::unique_ptr<Machine> machine_;
};

TEST_F(ConvertTest, ConvertsARecordByteForByte) {
  OldFields r;
  r.a = "  BBS ONE";
  r.b = " 555-1234";
  r.c = " 2400";
  r.d = 'Z';
  r.e = '8';
  r.f = '1';
  r.g = " Mixed  Text   ";
  r.h = "5";
  r.i = '0';
  WriteFile("SUPP/QVR.P", OldRecord(r));
  ASSERT_EQ(Run(), 0) << err_.str();
  std::string expected;
  // A text field becomes a length byte followed by the text padded to its width: "  BBS ONE" loses
  // its leading blanks, giving 7 and then 18 blanks in 26 bytes, while the g field keeps its
  // blanks and counts all 20 characters, 0x14.
  expected += '\x07' + std::string("BBS ONE") + std::string(18, ' ');                // 0
  expected += '\x08' + std::string("555-1234") + std::string(8, ' ');                // 26
  expected += '\x14' + std::string(" Mixed  Text        ");                          // 43
  expected += '\x00' + std::string(8, ' ');                                          // 64
  // " 2400" becomes the little-endian word 0x0960, that is 9 * 256 + 96; then comes d as it stands
  // and the digits e, f and i as the numbers 8, 1 and 0.
  expected += std::string("\x60\x09", 2) + 'Z' + std::string("\x08\x01\x00", 3);     // 73
  expected += std::string(18, '\0') + '\x05';                                        // 79
  ASSERT_EQ(expected.size(), 98u);
  EXPECT_EQ(NewFile(), expected);
  EXPECT_EQ(out_.str(), SuccessText(1));
  EXPECT_EQ(err_.str(), "");
}

TEST_F(ConvertTest, NumberAndDigitFieldsFollowTheNumberRules) {
  struct Case {
    std::string c;
    uint16_t c_value;
    std::string h;
    uint8_t h_value;
    char digit;
    uint8_t digit_value;
  } cases[] = {
      {" 2400", 2400, "5 ", 5, '8', 8},
      {"24 00", 0, "  ", 2, '1', 1},
      {"     ", 0, "A1", 2, '0', 0},
      {"$1F  ", 31, "-1", 255, ' ', 240},
      {"  -1 ", 0xFFFF, "$F", 15, 'A', 17},
      {"+123 ", 123, " 7", 7, '9', 9},
      {"99999", 99999 & 0xFFFF, "99", 99, '/', 255},
      {"-$FFF", static_cast<uint16_t>(-4095), "+9", 9, '\xFF', 207},
      {"$abcd", 0xABCD, "$ ", 2, '5', 5},
      {"12a45", 0, "1-", 2, '2', 2},
      {"$    ", 0, "- ", 2, '3', 3},
      {"+ 1  ", 0, "$G", 2, '4', 4},
      {"-9999", static_cast<uint16_t>(-9999), "$1", 1, '6', 6},
  };
  std::string old_file;
  for (const Case& c : cases) {
    OldFields r;
    r.c = c.c;
    r.h = c.h;
    // A digit byte is the character minus '0' modulo 256: ' ' gives 0x20 - 0x30 = -16, stored as
    // 240, and '/' gives 255.
    r.e = r.f = r.i = c.digit;
    old_file += OldRecord(r);
  }
  WriteFile("SUPP/QVR.P", old_file);
  ASSERT_EQ(Run(), 0) << err_.str();
  std::string new_file = NewFile();
  ASSERT_EQ(new_file.size(), 98 * std::size(cases));
  for (size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    const auto* record = reinterpret_cast<const uint8_t*>(new_file.data()) + 98 * n;
    SCOPED_TRACE("C '" + c.c + "' H '" + c.h + "' digit '" + std::string(1, c.digit) + "'");
    // c keeps its low 16 bits, so "99999" gives 99999 & 0xFFFF = 34463 and "-1" gives 0xFFFF; an
    // inner blank or a stray character, as in "24 00" or "12a45", gives 0.
    EXPECT_EQ(record[73] | record[74] << 8, c.c_value);
    // h is one byte: "-1" wraps to 255, "$F" reads as hex 15, and each h here that is blank or
    // does not parse gives 2.
    EXPECT_EQ(record[97], c.h_value);
    EXPECT_EQ(record[76], c.digit_value);
    EXPECT_EQ(record[77], c.digit_value);
    EXPECT_EQ(record[78], c.digit_value);
  }
}

TEST_F(ConvertTest, UnreadOldBytesDoNotInfluenceTheNewRecord) {
  OldFields first, second;
  first.unread = 'x';
  second.unread = '\xFF';
  WriteFile("SUPP/QVR.P", OldRecord(first) + OldRecord(second));
  ASSERT_EQ(Run(), 0) << err_.str();
  std::string new_file = NewFile();
  ASSERT_EQ(new_file.size(), 196u);
  EXPECT_EQ(new_file.substr(0, 98), new_file.substr(98));
}

TEST_F(ConvertTest, ReportsPagesOfNineteenEntries) {
  // 65555 entries: more than a 16-bit count holds, which would report 1 page.
  struct Case {
    int records, pages;
  } cases[] = {{0, 0}, {1, 1}, {19, 1}, {20, 2}, {38, 2}, {39, 3}, {65555, 3451}};
  const std::string record = OldRecord(OldFields{});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records");
    std::string old_file;
    for (int n = 0; n < c.records; ++n) old_file += record;
    WriteFile("SUPP/QVR.P", old_file);
    EXPECT_EQ(Run(), 0) << err_.str();
    EXPECT_EQ(out_.str(), SuccessText(c.pages));
    EXPECT_EQ(NewFile().size(), 98u * c.records);
    EXPECT_TRUE(fs::exists("SUPP/QVRHST.FON"));
  }
}

TEST_F(ConvertTest, ReportedErrorsEndWithTheirOwnExitCodeAndKeepTheNewFile) {
  enum Setup { kNoOldFile, kNoSupp, kReadOnlyOld, kOldIsDirectory, kDamagedOld, kReadOnlyNew,
               kNewIsDirectory };
  const std::string kOpen = kBanner + "\nERROR: Cannot open SUPP\\QVR.P\n";
  const std::string kCreate = kBanner + "\nERROR: Cannot create SUPP\\QVRHST.FON\n";
  const std::string kDamaged =
      kBanner + "\nERROR: SUPP\\QVR.P is damaged: its size is not a multiple of 81 bytes\n";
  struct Case {
    Setup setup;
    int exit_code;
    std::string out;
  } cases[] = {
      {kNoOldFile, 1, kOpen},     {kNoSupp, 1, kOpen},        {kReadOnlyOld, 1, kOpen},
      {kOldIsDirectory, 1, kOpen}, {kDamagedOld, 3, kDamaged}, {kReadOnlyNew, 2, kCreate},
      {kNewIsDirectory, 2, kCreate},
  };
  const std::string record = OldRecord(OldFields{});
  const std::string kept = "an earlier phone directory";
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.setup));
    fs::remove_all("SUPP");
    fs::create_directory("SUPP");
    if (c.setup != kNoOldFile) WriteFile("SUPP/QVR.P", record + record);
    if (c.setup == kNewIsDirectory) {
      fs::create_directory("SUPP/QVRHST.FON");
    } else {
      // Every case but kNewIsDirectory has a new file from before the run, so the test can check
      // that a failed run leaves it as it was.
      WriteFile("SUPP/QVRHST.FON", kept);
    }
    if (c.setup == kReadOnlyOld) chmod("SUPP/QVR.P", 0444);
    if (c.setup == kReadOnlyNew) chmod("SUPP/QVRHST.FON", 0444);
    // 81 + 80 = 161 bytes, which is not a multiple of 81.
    if (c.setup == kDamagedOld) WriteFile("SUPP/QVR.P", record + record.substr(0, 80));
    if (c.setup == kOldIsDirectory) {
      fs::remove("SUPP/QVR.P");
      fs::create_directory("SUPP/QVR.P");
    }
    // Removing SUPP last takes the files written above with it.
    if (c.setup == kNoSupp) fs::remove_all("SUPP");
    EXPECT_EQ(Run(), c.exit_code);
    EXPECT_EQ(out_.str(), c.out);
    EXPECT_EQ(err_.str(), "");
    if (c.setup == kNoSupp) {
      EXPECT_FALSE(fs::exists("SUPP"));
    } else if (c.setup != kNewIsDirectory) {
      EXPECT_EQ(NewFile(), kept);
    }
    EXPECT_FALSE(fs::exists("SUPP/QVRHST.$$$"));
  }
}

TEST_F(ConvertTest, WriteFailureKeepsTheOldNewFileAndTheUsersFiles) {
  std::string old_file;
  for (int n = 0; n < 100; ++n) old_file += OldRecord(OldFields{});
  WriteFile("SUPP/QVR.P", old_file);
  WriteFile("SUPP/QVRHST.FON", "an earlier phone directory");
  // A user's file holds the first temporary name, so the run works under .$01; the failure must
  // remove .$01 while this file stays as it is.
  WriteFile("SUPP/QVRHST.$$$", "the user's own file");
  // The disk is full when the new records are written, after the two marks.
  files_.FailCall(FileCall::kWrite, 3, ENOSPC, true);
  int exit_code = Run();
  EXPECT_EQ(exit_code, kDiskWriteError);
  // Output stops after "Working. . ." because the failure comes while the records are being
  // written.
  EXPECT_EQ(out_.str(), kBanner + "Working. . .");
  EXPECT_EQ(err_.str().rfind("Runtime error " + std::to_string(exit_code) + " at ", 0), 0u)
      << err_.str();
  EXPECT_EQ(NewFile(), "an earlier phone directory");
  EXPECT_EQ(ReadFile("SUPP/QVRHST.$$$"), "the user's own file");
  // symlink_status also counts a link left under .$01, even a dangling one.
  EXPECT_FALSE(fs::exists(fs::symlink_status("SUPP/QVRHST.$01")));
}

TEST_F(ConvertTest, MessagesAlsoGoToTheConsole) {
  struct Case {
    std::string old_file;
    std::vector<std::string> rows;  // rows 3 to 7 of the screen
  } cases[] = {
      {OldRecord(OldFields{}),
       {"Working. . . Done!", "", "Your new SUPP\\QVRHST.FON has been created and contains 1 pages.",
        "", "You may want to save your old SUPP\\QVR.P phone directory just in case!"}},
      {OldRecord(OldFields{}).substr(1),
       {"", "ERROR: SUPP\\QVR.P is damaged: its size is not a multiple of 81 bytes", "", "", ""}},
  };
  for (const Case& c : cases) {
    WriteFile("SUPP/QVR.P", c.old_file);
    Run();
    EXPECT_EQ(ScreenRow(1), "QVR v8.8 to QVR HST v1.xx Dialing Directory Conversion Utility");
    EXPECT_EQ(ScreenRow(2), "Copyright (C) 1993 Basalt Ridge Software. All rights reserved.");
    for (int row = 3; row <= 7; ++row) EXPECT_EQ(ScreenRow(row), c.rows[row - 3]) << "row " << row;
  }
}

TEST_F(ConvertTest, ReplacesAnExistingNewFileCompletely) {
  // The 5000 bytes must end as exactly one 98-byte record, with none of the earlier content left.
  WriteFile("SUPP/QVRHST.FON", std::string(5000, 'Q'));
  WriteFile("SUPP/QVR.P", OldRecord(OldFields{}));
  ASSERT_EQ(Run(), 0) << err_.str();
  EXPECT_EQ(NewFile().size(), 98u);
  EXPECT_FALSE(fs::exists("SUPP/QVRHST.$$$"));
}

}  // namespace
}  // namespace qvr
