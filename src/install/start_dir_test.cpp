/*
 * Checks ReadStartDir on a Dos whose drive C: maps to a temporary directory, and on one with no
 * drive at all.
 */
#include "install/start_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/test_files.h"

namespace qvr {
namespace {

TEST(ReadStartDirTest, CurrentDirectoryEndsInOneBackslash) {
  TempDir temp;
  std::filesystem::create_directories(temp / "COMM/BIN");
  struct Case {
    const char* change_to;
    const char* expected;
  } cases[] = {{"C:\\", "C:\\"}, {"C:\\COMM", "C:\\COMM\\"}, {"\\comm\\bin", "C:\\COMM\\BIN\\"}};
  for (const Case& c : cases) {
    Dos dos;
    ASSERT_EQ(dos.Configure({{{'C', temp.path}}, 0, ""}), "");
    ASSERT_EQ(dos.ChangeDir(c.change_to), 0) << c.change_to;
    // The text is filled in first, to show that ReadStartDir replaces it rather than appending to
    // it.
    std::string s = "old text";
    EXPECT_EQ(ReadStartDir(dos, s), 0) << c.change_to;
    EXPECT_EQ(s, c.expected);
  }
}

TEST(ReadStartDirTest, NoCurrentDriveGivesOneAndEmptyText) {
  // When DOS cannot name a directory, ReadStartDir returns 1 and `s` ends up empty.
  Dos dos;  // no drive mapped: DOS cannot name a current directory
  std::string s = "old text";
  EXPECT_EQ(ReadStartDir(dos, s), 1);
  EXPECT_EQ(s, "");
}

}  // namespace
}  // namespace qvr
