#include "drivetable/mark_paths.h"

#include <gtest/gtest.h>

#include "drivetable/build_window.h"
#include "drivetable/test_build.h"

namespace qvr {
namespace {

const std::string kArrows = "\x18\x19";
const std::string kTagLead = "\x11\xC4\xC4 Default ";

std::string Repeat(const std::string& keys, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += keys;
  return all;
}

class MarkPathsTest : public DriveTreeTest {
 protected:
  // Runs the screen on a table with the keys; true when the user quit, false when the
  // script ran out (the screen then is as it was when the next key was wanted).
  bool Run(const std::vector<TableEntry>& entries, const std::string& keys) {
    OpenTable(entries);
    return RunOnOpenTable(keys);
  }
  bool RunOnOpenTable(const std::string& keys) {
    OpenBuildWindow(t.machine.console);
    t.machine.console.SetAttr(0x07);
    t.SetKeys(keys);
    try {
      MarkPaths(builder);
      return true;
    } catch (const KeyScriptEnded&) {
      return false;
    }
  }
  // The list rows show entries top..bottom and blanks below; the cursor bar is on `current`.
  void ExpectPage(int top, int bottom, int current) {
    EXPECT_EQ(builder.TopEntry, top);
    EXPECT_EQ(builder.BottomEntry, bottom);
    EXPECT_EQ(builder.CurrentEntry, current);
    EXPECT_EQ(builder.CursorRow, current - top + 1);
    for (int row = 1; row <= 21; ++row) {
      int entry = top + row - 1;
      if (entry > bottom) {
        EXPECT_EQ(t.Text(2, row + 1, 77), std::string(77, ' ')) << "list row " << row;
        EXPECT_EQ(t.Attr(2, row + 1), 0) << "list row " << row;
        EXPECT_EQ(t.Attr(78, row + 1), 0) << "list row " << row;
        continue;
      }
      EXPECT_EQ(t.Text(2, row + 1, 7), RightAligned(entry, 4) + "...") << "list row " << row;
      EXPECT_EQ(t.Attr(2, row + 1), entry == current ? 0x70 : t.app.screen.NormalColor)
          << "list row " << row;
      EXPECT_EQ(t.Attr(8, row + 1), entry == current ? 0x70 : t.app.screen.NormalColor)
          << "list row " << row;
      std::string path = NumberedEntries(entry).back().path;
      EXPECT_EQ(t.Text(9, row + 1, 10), " " + path + " ") << "list row " << row;
    }
  }
};

TEST_F(MarkPathsTest, StatusLineCharacterForCharacter) {
  std::vector<TableEntry> entries = NumberedEntries(57);
  for (int i : {4, 9, 30}) entries[i].marked = 1;
  EXPECT_FALSE(Run(entries, ""));
  const Screen& s = t.app.screen;
  EXPECT_EQ(t.Text(2, 24, 77), " [57]  [" + kArrows +
                                   " Home End Pg]   M=Mark   D=DLPath   U=ULPath   Q=Quit  "
                                   "Stored =   3");
  struct Cell {
    int column;
    uint8_t attr;
  } cells[] = {{2, s.AccentColor},  {3, s.AccentColor},  {4, s.HighColor},   {5, s.HighColor},
               {6, s.AccentColor},  {9, s.AccentColor},  {10, s.HighColor},  {23, s.HighColor},
               {24, s.AccentColor}, {28, s.HighColor},   {29, s.AccentColor}, {30, s.NormalColor},
               {37, s.HighColor},   {39, s.NormalColor}, {48, s.HighColor},  {50, s.NormalColor},
               {59, s.HighColor},   {61, s.NormalColor}, {67, s.NormalColor}, {74, s.AccentColor},
               {76, s.TitleColor},  {78, s.TitleColor}};
  for (const auto& c : cells) EXPECT_EQ(t.Attr(c.column, 24), c.attr) << "column " << c.column;
  EXPECT_EQ(t.machine.page.cursor_col, 66);
  EXPECT_EQ(t.machine.page.cursor_row, 24);
  EXPECT_EQ(t.Text(1, 23, 80), std::string(80, ' '));
}

TEST_F(MarkPathsTest, EntryLinesShowNumberPathMarkAndCursorBar) {
  std::vector<TableEntry> entries = {{"C:", 0}, {"C:\\DOS", 1}, {"C:\\UTIL", 0}};
  EXPECT_FALSE(Run(entries, "{Down}{Down}"));
  const Screen& s = t.app.screen;
  EXPECT_EQ(Row(2), "    1... C:");
  EXPECT_EQ(Row(3), "    2... C:\\DOS");
  EXPECT_EQ(Row(4), "    3... C:\\UTIL");
  // The path with a blank on each side: 70h when marked, else HighColor.
  EXPECT_EQ(t.Attr(9, 2), s.HighColor);
  EXPECT_EQ(t.Attr(12, 2), s.HighColor);
  for (int column = 9; column <= 16; ++column) EXPECT_EQ(t.Attr(column, 3), 0x70) << column;
  EXPECT_EQ(t.Attr(17, 3), 0x07);
  // The cursor bar covers the number field only.
  for (int column = 2; column <= 8; ++column) EXPECT_EQ(t.Attr(column, 4), 0x70) << column;
  EXPECT_EQ(t.Attr(9, 4), s.HighColor);
  EXPECT_EQ(t.Attr(2, 2), s.NormalColor);
}

TEST_F(MarkPathsTest, PagingAndScrollingAsTheKeysSay) {
  struct Case {
    int entries;
    std::string keys;
    int top, bottom, current;
  } cases[] = {
      {5, "", 1, 5, 1},
      {5, "{Down}{Down}{Down}{Down}{Down}{Down}", 1, 5, 5},  // Down on the last does nothing
      {5, "{Down}{Down}{PgDn}", 1, 5, 1},
      {5, "{Down}{Down}{End}", 1, 5, 1},
      {5, "{Down}{PgUp}", 1, 5, 1},
      {5, "{Up}", 1, 5, 1},
      {50, "", 1, 21, 1},
      {50, "{PgDn}", 22, 42, 22},
      {50, "{PgDn}{PgDn}", 30, 50, 30},
      {50, "{PgDn}{PgDn}{PgDn}", 30, 50, 30},
      {50, "{End}", 30, 50, 30},
      {50, "{End}{PgUp}", 9, 29, 9},
      {50, "{End}{PgUp}{PgUp}", 1, 21, 1},
      {50, "{End}{Home}", 1, 21, 1},
      {50, std::string(20, ' '), 1, 21, 1},  // blanks are keys that do nothing
      {50, "{End}{Up}", 29, 49, 29},             // scrolled down by one line
      {50, "{End}{Up}{Up}{Down}", 28, 48, 29},
      {50, "{End}{Down}{Down}", 30, 50, 32},
      {21, "{End}{Up}", 1, 21, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries, keys " + c.keys);
    builder.MarkedCount = 0;
    EXPECT_FALSE(Run(NumberedEntries(c.entries), c.keys));
    ExpectPage(c.top, c.bottom, c.current);
    CloseDriveTable(builder);
  }
}

TEST_F(MarkPathsTest, DownOnTheLastListRowScrollsTheListUp) {
  EXPECT_FALSE(Run(NumberedEntries(50), Repeat("{Down}", 21)));
  ExpectPage(2, 22, 22);
  // The status line stays where it is.
  EXPECT_EQ(t.Text(2, 24, 5), " [50]");
  EXPECT_EQ(Row(23), "");
}

TEST_F(MarkPathsTest, EveryMarkGoesToTheFileAtOnce) {
  struct Case {
    int entries;
    std::string keys;
    std::vector<int> marked;
    int top, current;
  } cases[] = {
      {5, "m", {1}, 1, 2},
      {5, "mm", {1, 2}, 1, 3},
      {5, "m{Up}m", {}, 1, 2},  // unmarked again
      {5, "{End}{Down}{Down}{Down}{Down}M", {5}, 1, 5},  // the last: the bar stays
      {50, Repeat("{Down}", 20) + "m", {21}, 2, 22},  // list row 21: marks and scrolls up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    builder.MarkedCount = 0;
    EXPECT_FALSE(Run(NumberedEntries(c.entries), c.keys));
    std::vector<TableEntry> expected = NumberedEntries(c.entries);
    for (int entry : c.marked) expected[entry - 1].marked = 1;
    EXPECT_EQ(TableOnDisk(), expected);
    EXPECT_EQ(builder.MarkedCount, static_cast<int>(c.marked.size()));
    EXPECT_EQ(t.Text(76, 24, 3), RightAligned(static_cast<int>(c.marked.size()), 3));
    EXPECT_EQ(builder.TopEntry, c.top);
    EXPECT_EQ(builder.CurrentEntry, c.current);
    for (int entry : c.marked) {
      int row = entry - builder.TopEntry + 2;
      EXPECT_EQ(t.Attr(9, row), 0x70) << "entry " << entry;
    }
    CloseDriveTable(builder);
  }
}

TEST_F(MarkPathsTest, DefaultPathTagsFollowUAndD) {
  struct Case {
    std::string upload_before, keys;
    std::string upload, download;
    std::vector<std::pair<int, std::string>> tags;  // list row, tag text after the lead
  } cases[] = {
      {"", "{Down}u", "C:\\D0002", "", {{2, "Upload Path"}}},
      {"", "{Down}u{Down}u", "C:\\D0002", "", {{2, "Upload Path"}}},  // another is the path
      {"", "{Down}u{Up}{Down}u", "", "", {}},                          // U again clears it
      {"", "d", "", "C:\\D0001", {{1, "Download Path"}}},
      {"", "{Down}{Down}du", "C:\\D0003", "C:\\D0003", {{3, "Up/Download Path"}}},
      {"C:\\D0004", "d", "C:\\D0004", "C:\\D0001", {{1, "Download Path"}, {4, "Upload Path"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    builder.UploadWork = c.upload_before;
    builder.DownloadWork = "";
    builder.MarkedCount = 0;
    EXPECT_FALSE(Run(NumberedEntries(6), c.keys));
    EXPECT_EQ(builder.UploadWork, c.upload);
    EXPECT_EQ(builder.DownloadWork, c.download);
    for (int row = 1; row <= 6; ++row) {
      std::string expected;
      for (const auto& [tag_row, tag] : c.tags)
        if (tag_row == row) expected = "  " + kTagLead + tag;
      // "   n... C:\D000n " then one blank, and the tag at column 7 + 8 + 6.
      std::string after_path = t.Text(19, row + 1, 30);
      EXPECT_EQ(after_path.substr(0, after_path.find_last_not_of(' ') + 1), expected)
          << "list row " << row;
      if (!expected.empty()) {
        EXPECT_EQ(t.Attr(21, row + 1), t.app.screen.TitleColor);
      }
    }
    CloseDriveTable(builder);
  }
}

TEST_F(MarkPathsTest, MoreThan120MarksKeepTheUserInTheList) {
  std::vector<TableEntry> entries = NumberedEntries(130);
  for (int i = 0; i < 121; ++i) entries[i].marked = 1;
  const std::string message_and_count =
      " Too many paths have been marked! Maximum = 120 plus a default download pa121 ";
  // Q shows the message and waits for a key, which is dropped: the "m" marks nothing.
  EXPECT_FALSE(Run(entries, "qm"));
  EXPECT_FALSE(builder.ListDone);
  // Only the marked count is written again, over the message.
  EXPECT_EQ(t.Text(2, 24, 78), message_and_count);
  EXPECT_EQ(t.Attr(2, 24), 0x07);
  EXPECT_EQ(t.Attr(75, 24), 0x07);
  EXPECT_EQ(t.Attr(76, 24), t.app.screen.TitleColor);
  EXPECT_EQ(t.Attr(79, 24), 0x07);
  EXPECT_EQ(TableOnDisk(), entries);
  CloseDriveTable(builder);

  builder.MarkedCount = 0;
  EXPECT_FALSE(Run(entries, "{Esc}x{Down}"));
  EXPECT_EQ(t.Text(2, 24, 78), message_and_count);
  EXPECT_EQ(builder.CurrentEntry, 2);
  CloseDriveTable(builder);

  // After one mark is taken back, Q ends the screen.
  builder.MarkedCount = 0;
  EXPECT_TRUE(Run(entries, "qxmq"));
  EXPECT_EQ(builder.MarkedCount, 120);
  entries[0].marked = 0;
  EXPECT_EQ(TableOnDisk(), entries);
}

TEST_F(MarkPathsTest, QAndEscQuitWithUpTo120Marks) {
  for (const char* keys : {"q", "Q", "{Esc}"}) {
    std::vector<TableEntry> entries = NumberedEntries(125);
    for (int i = 0; i < 120; ++i) entries[i].marked = 1;
    builder.MarkedCount = 0;
    EXPECT_TRUE(Run(entries, keys)) << keys;
    EXPECT_TRUE(builder.ListDone);
    EXPECT_TRUE(builder.TableOpen);  // the table stays open for the storing step
    CloseDriveTable(builder);
  }
}

TEST_F(MarkPathsTest, AnEmptyTableSaysSoAndReadsNoRecord) {
  for (const char* keys : {"{Down}{End}mud{PgDn}q", "{Up}M{Esc}"}) {
    // A record read in an empty file would be run-time error 100.
    EXPECT_TRUE(Run({}, keys)) << keys;
    EXPECT_EQ(t.Text(2, 2, 57), " No drive could be searched: there are no paths to mark. ");
    EXPECT_EQ(t.Text(2, 24, 6), " [0]  ");
    EXPECT_EQ(t.Text(76, 24, 3), "  0");
    EXPECT_EQ(builder.MarkedCount, 0);
    EXPECT_EQ(builder.UploadWork, "");
    EXPECT_EQ(builder.DownloadWork, "");
    CloseDriveTable(builder);
  }
  EXPECT_FALSE(Run({}, "x"));  // other keys do not leave it
}

}  // namespace
}  // namespace qvr
