// qvrtool phonebook: old and new phone directories told apart and shown as tables.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"

namespace qvr {
namespace {

// Two copies of this entry make a 162-byte old directory of two 81-byte entries.
const std::string kOldEntry = "  BBS ONE                555-0100        2400D81ATZ                 "
                              "xxxxxxxx-10xx";

TEST(QvrtoolPhonebookTest, TellsOldFromNewByNameOrSize) {
  TempDir dir;
  std::filesystem::create_directory(dir / "SUPP");
  WriteFile(dir / "SUPP/QVR.P", kOldEntry + kOldEntry);
  // qvrconv converts SUPP/QVR.P and writes SUPP/QVRHST.FON beside it. Both copies below are then
  // told apart by size alone.
  ASSERT_EQ(RunProgram({"qvrconv"}, dir.path).exit_code, 0);
  // OLD.BIN is 162 bytes, which is 2 × 81 but no multiple of 98. NEW.BIN is 196 bytes, which is 2
  // × 98 but no multiple of 81.
  std::filesystem::copy_file(dir / "SUPP/QVR.P", dir / "OLD.BIN");
  std::filesystem::copy_file(dir / "SUPP/QVRHST.FON", dir / "NEW.BIN");
  // The old row shows the name with its leading blanks, and the new row shows it without them.
  const std::string old_row =
      "     2 |  BBS ONE                |555-0100       | 2400|D|8|1|ATZ                 |-1|0\n";
  const std::string new_row =
      "     2 | BBS ONE                   | 555-0100         | ATZ                  |   2400 | D "
      "|   8 |   1 |   0 | 255\n";
  struct Case {
    std::string file, head, row;
  } cases[] = {
      {"SUPP/QVR.P", "SUPP/QVR.P: old phone directory, 2 entries of 81 bytes\n", old_row},
      {"SUPP/QVRHST.FON", "SUPP/QVRHST.FON: new phone directory, 2 entries of 98 bytes\n", new_row},
      {"OLD.BIN", "OLD.BIN: old phone directory, 2 entries of 81 bytes\n", old_row},
      {"NEW.BIN", "NEW.BIN: new phone directory, 2 entries of 98 bytes\n", new_row},
  };
  for (const Case& c : cases) {
    auto result = RunProgram({"qvrtool", "phonebook", c.file}, dir.path);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // rfind with a start position of 0 matches only at the start, so this checks that the output
    // begins with the header.
    EXPECT_EQ(result.out.rfind(c.head, 0), 0u) << result.out;
    EXPECT_NE(result.out.find(c.row), std::string::npos) << result.out;
  }
}

TEST(QvrtoolPhonebookTest, RejectsWhatFitsNeitherOrBoth) {
  TempDir dir;
  // 81 × 98 = 7938 bytes divides by both entry sizes, and the name does not settle it. BAD.FON is
  // 100 bytes and is taken as a new directory by its name, so it is refused because 100 is not a
  // multiple of 98.
  WriteFile(dir / "BOTH.BIN", std::string(81 * 98, ' '));
  WriteFile(dir / "BAD.FON", std::string(100, ' '));
  struct Case {
    std::string file, err;
  } cases[] = {
      {"BOTH.BIN", "qvrtool: BOTH.BIN: cannot tell an old (81-byte) from a new (98-byte) phone "
                   "directory by its name or size\n"},
      {"BAD.FON", "qvrtool: BAD.FON: size 100 is not a multiple of 98 bytes\n"},
  };
  for (const Case& c : cases) {
    auto result = RunProgram({"qvrtool", "phonebook", c.file}, dir.path);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, c.err);
  }
}

}  // namespace
}  // namespace qvr
