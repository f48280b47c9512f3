/*
 * Checks the storing step against program files that SetUp writes to drive C. Without marks
 * nothing is asked, N stores nothing, and any other key writes the marked paths, the default paths
 * and the count into the host block and the download path into the driver block. Store sets up the
 * table and the screen as the marking screen leaves them, with the cursor at column 66 of the
 * status line.
 */
#include "drivetable/store_paths.h"

#include <gtest/gtest.h>

#include "drivetable/build_window.h"
#include "drivetable/test_build.h"

namespace qvr {
namespace {

class StorePathsTest : public DriveTreeTest {
 protected:
  void SetUp() override {
    DriveTreeTest::SetUp();
    WriteProgramFiles('C');
    host_file_ = ReadFile(DriveDir('C') + "/QVRHST.EXE");
    driver_file_ = ReadFile(DriveDir('C') + "/QVRFER.COM");
  }
  // The storing step on an open table, as the marking screen leaves it (cursor at the
  // status line); returns normally or throws what ended the program.
  void Store(const std::vector<TableEntry>& entries, const std::string& keys) {
    // OpenTable leaves MarkedCount above zero when entries are marked, and that is what makes
    // StoreMarkedPaths ask; the tests zero the count before each Store.
    OpenTable(entries);
    OpenBuildWindow(t.machine.console);
    t.machine.console.SetAttr(0x07);
    GotoScreen(t.machine.console, 66, 24);
    // A non-empty drive list lets each test see that StoreMarkedPaths clears it.
    builder.DriveList = "CD";
    t.SetKeys(keys);
    StoreMarkedPaths(builder);
  }
  void ExpectProgramFilesUntouched() {
    EXPECT_EQ(ReadFile(DriveDir('C') + "/QVRHST.EXE"), host_file_);
    EXPECT_EQ(ReadFile(DriveDir('C') + "/QVRFER.COM"), driver_file_);
  }

  std::string host_file_, driver_file_;
  const std::vector<TableEntry> table_ = {{"C:", 0},     {"C:\\DOS", 1}, {"C:\\UTIL", 0},
                                          {"C:\\AB", 1}, {"D:", 1},      {"D:\\GAMES", 0}};
};

TEST_F(StorePathsTest, WithoutMarksNothingIsAskedOrStored) {
  // None of the four entries is marked, so row 24 gets no prompt and the default paths never reach
  // the settings.
  builder.UploadWork = "C:\\UTIL";  // a default path alone stores nothing
  builder.DownloadWork = "C:\\DOS";
  Store(NumberedEntries(4), "");
  ExpectProgramFilesUntouched();
  EXPECT_EQ(t.app.settings.HostSettings.DefaultUploadPath.Text(), "");
  EXPECT_FALSE(TableExists());
  EXPECT_FALSE(builder.TableOpen);
  EXPECT_EQ(builder.DriveList, "");
  EXPECT_EQ(Row(24), "");
}

TEST_F(StorePathsTest, TheAnswerNStoresNothing) {
  for (const char* keys : {"n", "N"}) {
    builder.UploadWork = "C:\\UTIL";
    builder.MarkedCount = 0;
    Store(table_, keys);
    ExpectProgramFilesUntouched();
    EXPECT_EQ(t.app.settings.HostSettings.PathCount, 0);
    EXPECT_EQ(t.app.settings.HostSettings.DefaultUploadPath.Text(), "");
    EXPECT_FALSE(TableExists());
    EXPECT_EQ(t.Text(2, 24, 24), " Save Drive Table (Y/n) ");
    EXPECT_EQ(t.Attr(2, 24), t.app.screen.TitleColor);
    EXPECT_EQ(t.machine.page.cursor_col, 26);
  }
}

TEST_F(StorePathsTest, AnyOtherAnswerStoresTheMarkedPathsInTableOrder) {
  for (const char* keys : {"y", "Y", "{Enter}", "x"}) {
    SCOPED_TRACE(keys);
    // SetUp runs again so each answer starts from freshly written program files and freshly read
    // copies of them.
    SetUp();
    // Fresh settings keep values stored for the previous answer out of the comparison.
    t.app.settings = SettingsRecord{};
    builder.MarkedCount = 0;
    builder.UploadWork = "C:\\UTIL";
    builder.DownloadWork = "C:\\DOS";
    std::string host_before = HostBlock();
    std::string driver_before = DriverBlock();
    Store(table_, keys);
    EXPECT_FALSE(TableExists());
    EXPECT_EQ(builder.MarkedCount, 3);

    std::string expected = host_before;
    // Several parts of the host block change: the path-table flag, the 66-byte download path, the
    // count byte, the 33-byte upload path and the first three 33-byte entries. Those entries hold
    // table entries 2, 4 and 5, the marked ones, in table order.
    expected[kHostFlag24At] = 1;
    expected.replace(kDownloadPathAt, 66, ZeroFilled("C:\\DOS", 66));
    expected[kPathCountAt] = 3;
    expected.replace(kUploadPathAt, 33, ZeroFilled("C:\\UTIL", 33));
    expected.replace(kPathTableAt, 3 * 33,
                     ZeroFilled("C:\\DOS", 33) + ZeroFilled("C:\\AB", 33) + ZeroFilled("D:", 33));
    std::string host_after = HostBlock();
    // The 117 entries behind the three stored ones must be zero.
    EXPECT_EQ(host_after.substr(kPathTableAt + 3 * 33, 117 * 33), std::string(117 * 33, '\0'));
    // -1 means no byte differs.
    EXPECT_EQ(FirstDifference(host_after, expected), -1);
    EXPECT_EQ(DriverBlock().substr(kDriverDownloadPathAt, 34), ZeroFilled("C:\\DOS", 34));
    // The blocks are written back in place, so the file keeps its size.
    EXPECT_EQ(ReadFile(DriveDir('C') + "/QVRHST.EXE").size(), host_file_.size());
  }
}

TEST_F(StorePathsTest, TheStoringLogScrollsUpFromTheQuestion) {
  builder.UploadWork = "C:\\UTIL";
  builder.DownloadWork = "C:\\DOS";
  Store(table_, "y");
  const Screen& s = t.app.screen;
  // Three stored paths and two default paths make five line feeds, so the prompt moves up from row
  // 24 to row 19.
  EXPECT_EQ(Row(19), "  Save Drive Table (Y/n)");
  EXPECT_EQ(Row(20), "    1: Storing C:\\DOS");
  EXPECT_EQ(Row(21), "    2: Storing C:\\AB");
  EXPECT_EQ(Row(22), "    3: Storing D:");
  EXPECT_EQ(Row(23), "  Storing Upload Path   C:\\UTIL");
  EXPECT_EQ(Row(24), "  Storing Download Path C:\\DOS");
  // RightAligned(1, 4) plus ": " fills columns 2 to 7 in HighColor; "Storing " starts at column 8
  // and the path at column 16.
  EXPECT_EQ(t.Attr(2, 20), s.HighColor);
  EXPECT_EQ(t.Attr(7, 20), s.HighColor);
  EXPECT_EQ(t.Attr(8, 20), s.NormalColor);
  EXPECT_EQ(t.Attr(16, 20), s.HighColor);
  EXPECT_EQ(t.Attr(2, 23), s.NormalColor);
  EXPECT_EQ(t.Attr(25, 23), s.HighColor);
}

TEST_F(StorePathsTest, AnEmptyWorkingPathKeepsTheValueReadFromTheProgramFile) {
  PatchHostBlock(kUploadPathAt, ZeroFilled("C:\\FILEUP", 33));
  PatchHostBlock(kDownloadPathAt, ZeroFilled("C:\\FILEDOWN\\LONG", 66));
  builder.UploadWork = "";
  builder.DownloadWork = "C:\\DOS";
  Store(table_, "y");
  // The patched upload path survives and is also what the log shows; only the non-empty download
  // path replaces the file's value.
  EXPECT_EQ(HostBlock().substr(kUploadPathAt, 33), ZeroFilled("C:\\FILEUP", 33));
  EXPECT_EQ(HostBlock().substr(kDownloadPathAt, 66), ZeroFilled("C:\\DOS", 66));
  EXPECT_EQ(Row(23), "  Storing Upload Path   C:\\FILEUP");
}

TEST_F(StorePathsTest, AtMost120PathsAreStored) {
  std::vector<TableEntry> entries = NumberedEntries(125);
  for (TableEntry& entry : entries) entry.marked = 1;
  Store(entries, "y");
  std::string block = HostBlock();
  // All 125 entries are marked, but only the first 120 in table order are stored, the 120th in
  // slot index 119.
  EXPECT_EQ(static_cast<uint8_t>(block[kPathCountAt]), 120);
  EXPECT_EQ(block.substr(kPathTableAt + 119 * 33, 33), ZeroFilled("C:\\D0120", 33));
  EXPECT_EQ(t.app.settings.HostSettings.PathCount, 120);
}

TEST_F(StorePathsTest, StorePathFillsTheNextEntryWithZerosBehindThePath) {
  // An old path longer than the new one must leave none of its bytes behind the new one.
  t.app.settings.HostSettings.PathTable[2].SetText("C:\\OLD\\LONGER\\PATH");
  builder.MarkedCount = 1;
  OpenBuildWindow(t.machine.console);
  StorePath(builder, "C:\\AB");
  EXPECT_EQ(builder.MarkedCount, 2);
  const auto& bytes = t.app.settings.HostSettings.PathTable[2].bytes;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), ZeroFilled("C:\\AB", 33));
}

}  // namespace
}  // namespace qvr
