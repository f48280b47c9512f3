#include "drivetable/drive_scan.h"

#include <gtest/gtest.h>

#include <chrono>

#include "drivetable/build_window.h"
#include "drivetable/test_build.h"
#include "platform/test_display.h"

namespace qvr {
namespace {

class DriveScanTest : public DriveTreeTest {
 protected:
  // The scan as the build runs it, in the build window; returns the table on the disk.
  std::vector<TableEntry> Scan() {
    OpenBuildWindow(t.machine.console);
    CountDrives(builder);
    OpenDriveTable(builder);
    ScanDrives(builder);
    ReopenDriveTable(builder);
    EXPECT_EQ(builder.EntryCount, static_cast<int>(TableOnDisk().size()));
    return TableOnDisk();
  }
  static std::vector<TableEntry> Unmarked(const std::vector<std::string>& paths) {
    std::vector<TableEntry> entries;
    for (const std::string& path : paths) entries.push_back({path, 0});
    return entries;
  }
};

TEST_F(DriveScanTest, DriveLineNamesTheLettersDosReportsAndThePresentDrives) {
  struct Case {
    std::string mapped;
    char lastdrive;
    std::string count;
    std::string present;
  } cases[] = {
      {"C", 0, "5", "C"},
      {"ACDG", 0, "7", "ACDG"},  // the highest mapped letter sets the count
      {"CD", 'Z', "26", "CD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mapped);
    MapDrives(c.mapped, c.lastdrive);
    ASSERT_EQ(t.machine.dos.ChangeDir("D:"), c.mapped.find('D') != std::string::npos ? 0 : 3);
    int current = t.machine.dos.CurrentDrive();
    OpenBuildWindow(t.machine.console);
    CountDrives(builder);
    EXPECT_EQ(builder.DriveList, c.present);
    EXPECT_EQ(t.machine.dos.CurrentDrive(), current);
    const Screen& s = t.app.screen;
    EXPECT_EQ(t.Text(2, 2, 13), " DOS reports ");
    EXPECT_EQ(t.Attr(2, 2), s.NormalColor);
    EXPECT_EQ(t.Text(15, 2, c.count.size()), c.count);
    EXPECT_EQ(t.Attr(15, 2), s.HighColor);
    EXPECT_EQ(t.Text(17, 2, 31), " drives... Actual drives are:  ");
    EXPECT_EQ(t.Attr(17, 2), s.NormalColor);
    EXPECT_EQ(t.Text(48, 2, c.present.size()), c.present);
    EXPECT_EQ(t.Attr(48, 2), s.TitleColor);
    // The line is ended: the log goes on below it in colour 7.
    EXPECT_EQ(CursorScreenRow(t.machine.console), 3);
    EXPECT_EQ(t.machine.console.WhereX(), 1);
    EXPECT_EQ(t.machine.console.Attr(), 0x07);
  }
}

TEST_F(DriveScanTest, EachRootOnceFirstThenItsDirectoriesInPreOrder) {
  MapDrives("CDE");
  MakeDirs('C', {"WINDOWS/SYSTEM", "DOS/SUB/DEEP", "UTIL"});
  MakeFile('C', "AUTOEXEC.BAT");
  MakeFile('C', "DOS/COMMAND.COM");
  MakeDirs('E', {"GAMES/DOOM"});
  // D holds nothing at all: its root search fails, and the drive is not entered.
  EXPECT_EQ(Scan(), Unmarked({"C:", "C:\\DOS", "C:\\DOS\\SUB", "C:\\DOS\\SUB\\DEEP", "C:\\UTIL",
                              "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM", "E:", "E:\\GAMES",
                              "E:\\GAMES\\DOOM"}));
  EXPECT_EQ(builder.DriveList, "");
}

TEST_F(DriveScanTest, OnlyPlainDirectoriesAreEnteredAndWalked) {
  MakeDirs('C', {"READONLY/INNER", ".hidden/INNER", "Long Directory Name/INNER", "lower"});
  MakeReadOnly('C', "READONLY");
  EXPECT_EQ(Scan(), Unmarked({"C:", "C:\\LONGDI~1", "C:\\LONGDI~1\\INNER", "C:\\LOWER"}));
}

TEST_F(DriveScanTest, PathsLongerThan32AreWalkedButNotEntered) {
  // "C:\AAAAAAAA\BBBBBBBB\CCCCCCCC\" is 30 characters.
  MakeDirs('C', {"AAAAAAAA/BBBBBBBB/CCCCCCCC/DD", "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDD/E",
                 "AAAAAAAA/BBBBBBBB/Z"});
  EXPECT_EQ(Scan(), Unmarked({"C:", "C:\\AAAAAAAA", "C:\\AAAAAAAA\\BBBBBBBB",
                              "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC",
                              "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DD", "C:\\AAAAAAAA\\BBBBBBBB\\Z"}));
}

TEST_F(DriveScanTest, TooDeepForThePatternBufferIsNotReadAndTheDriveGoesOn) {
  // Patterns of 79 and 80 characters: "C:" + path + "\*.*".
  const std::string fits = "\\AAAAAAA\\AAAAAAA\\AAAAAAA\\AAAAAAA\\AAAAAAA\\AAAAAAA\\AAAAAAA\\AAAAAAA"
                           "\\BBBBBBBB";
  const std::string too_long = "\\AAAAAAA\\AAAAAAA\\AAAAAAA\\AAAAAAA\\AAAAAAA\\AAAAAAA\\AAAAAAA"
                               "\\BBBBBBBB\\CCCCCCCC";
  ASSERT_EQ(fits.size(), 73u);
  ASSERT_EQ(too_long.size(), 74u);
  for (const std::string& path : {fits, too_long}) {
    std::string host = path.substr(1);
    std::replace(host.begin(), host.end(), '\\', '/');
    MakeDirs('C', {host + "/SUB"});
  }
  MakeDirs('C', {"ZZ"});

  OpenDriveTable(builder);
  builder.DriveSpec = "C:";
  DirNode node;
  builder.CurrentPath = fits;
  EXPECT_TRUE(ReadDirectory(builder, node));
  ASSERT_NE(node.Child, nullptr);
  EXPECT_EQ(node.Child->Name, "\\SUB");
  DirNode deep;
  builder.CurrentPath = too_long;
  EXPECT_FALSE(ReadDirectory(builder, deep));
  EXPECT_EQ(deep.Child, nullptr);
  EXPECT_EQ(builder.DriveSpec, "C:");
  CloseDriveTable(builder);

  // In a whole scan the directories after the deep ones are still entered.
  std::vector<TableEntry> table = Scan();
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.back(), (TableEntry{"C:\\ZZ", 0}));
}

TEST(FindBufferEntryTest, NamesAreTakenUpToTheFirstCharacterOutside32To126) {
  struct Case {
    uint8_t attr;
    std::string name_bytes;  // from byte 30 on; the rest of the buffer is zero
    std::string name;
    bool whole;
    bool taken;
  } cases[] = {
      {0x10, "DOS", "DOS", true, true},
      {0x10, "ABCDEFGH.XYZ", "ABCDEFGH.XYZ", true, true},
      {0x10, "ABCDEFGH.XYZW", "ABCDEFGH.XYZW", true, true},  // the buffer's last byte
      {0x10, "DO\xE9S", "DO", false, false},  // cut: searching it would fail
      {0x10, "AB\x7F", "AB", false, false},
      {0x10, "\x1F", "", false, false},
      {0x11, "RO", "RO", true, false},
      {0x12, "HIDDEN", "HIDDEN", true, false},
      {0x20, "FILE.TXT", "FILE.TXT", true, false},
      {0x10, ".", ".", true, false},
      {0x10, "..", "..", true, false},
  };
  for (const auto& c : cases) {
    FindBuffer found;
    found.bytes[21] = c.attr;
    std::copy(c.name_bytes.begin(), c.name_bytes.end(), found.bytes.begin() + 30);
    FoundEntry entry = EntryInFindBuffer(found);
    EXPECT_EQ(entry.name, c.name) << c.name_bytes;
    EXPECT_EQ(entry.name_whole, c.whole) << c.name_bytes;
    EXPECT_EQ(TakesEntry(entry), c.taken) << c.name_bytes;
  }
}

TEST_F(DriveScanTest, TheLogScrollsUpTheBuildWindow) {
  std::vector<std::string> dirs;
  for (int i = 1; i <= 29; ++i) dirs.push_back("D" + std::to_string(100 + i));
  MakeDirs('C', dirs);
  ASSERT_EQ(Scan().size(), 30u);
  const Screen& s = t.app.screen;
  // Entry 30 on the window's last row, entry 8 on its first; the drive line is gone.
  struct Cell {
    int row;
    std::string number, path;
  } cells[] = {{24, "  30", "C:\\D129"}, {23, "  29", "C:\\D128"}, {2, "   8", "C:\\D107"}};
  for (const auto& c : cells) {
    EXPECT_EQ(t.Text(2, c.row, 4), c.number);
    EXPECT_EQ(t.Attr(2, c.row), s.TitleColor);
    EXPECT_EQ(t.Text(6, c.row, 4), "... ");
    EXPECT_EQ(t.Attr(6, c.row), s.AccentColor);
    EXPECT_EQ(t.Text(10, c.row, c.path.size()), c.path);
    EXPECT_EQ(t.Attr(10, c.row), s.HighColor);
  }
}

TEST_F(DriveScanTest, TheFirstEntryIsLoggedBelowTheDriveLine) {
  OpenBuildWindow(t.machine.console);
  CountDrives(builder);
  OpenDriveTable(builder);
  ScanDrives(builder);
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(Row(4), "    1... C:");
}

TEST_F(DriveScanTest, InATerminalTheDriveLineIsDrawnBeforeTheFirstDirectoryIsRead) {
  MakeDirs('C', {"DOS"});
  RecordingDisplay display;
  t.machine.page.display = &display;
  OpenBuildWindow(t.machine.console);
  CountDrives(builder);
  OpenDriveTable(builder);
  // Drawn just now, as after the key that started the build: long output alone would not be
  // drawn again before 50 ms have passed.
  t.machine.page.Show();
  display.pages.clear();
  ScanDrives(builder);
  t.machine.page.display = nullptr;
  ASSERT_FALSE(display.pages.empty());
  const TextPage& first = display.pages.front();
  EXPECT_EQ(first.RowText(2).substr(16, 32), " drives... Actual drives are:  C");
  EXPECT_EQ(first.RowText(4).substr(0, 12), std::string(12, ' '));
  EXPECT_EQ(display.pages.back().RowText(4).substr(0, 11), "    1... C:");
}

// A front end that counts what it is given to show.
struct CountingDisplay : Display {
  int shows = 0;
  std::array<uint8_t, TextPage::kBytes> last{};
  void Show(const TextPage& page) override {
    ++shows;
    last = page.bytes;
  }
};

TEST_F(DriveScanTest, InATerminalTheLogIsDrawnAtMostEvery50MsAndItsEndAlways) {
  std::vector<std::string> dirs;
  for (int i = 0; i < 120; ++i) dirs.push_back("D" + std::to_string(i) + "/SUB");
  MakeDirs('C', dirs);
  CountingDisplay display;
  t.machine.page.display = &display;
  auto start = std::chrono::steady_clock::now();
  std::vector<TableEntry> table = Scan();
  auto elapsed_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
  t.machine.page.display = nullptr;
  ASSERT_EQ(table.size(), 241u);
  // One draw per 50 ms that passed, one for the drive line, one before the first directory
  // is read and one for the end: not one per entry.
  EXPECT_LE(display.shows, elapsed_ms / 50 + 3);
  EXPECT_EQ(display.last, t.machine.page.bytes);
}

}  // namespace
}  // namespace qvr
