/*
 * Tests the text-screen toolkit, each on a fresh TestScreen, reading cells back through Text and
 * Attr. They cover page writes, box frames and clearing, the six-slot screen stack, cursor shapes,
 * menu key codes, line editing and fatal errors. Key-driven tests pass a key script to the
 * TestScreen constructor, and the stack tests depend on the order of their pushes and pops.
 */
#include "screen/screen.h"

#include <gtest/gtest.h>

#include "screen/test_screen.h"

namespace qvr {
namespace {

TEST(WriteAtTest, WritesCellsRunsOnAndDropsWhatPassesThePage) {
  TestScreen t;
  Screen& s = t.screen;
  // A copy of the page is taken before the empty write, so the test can show that an empty string
  // leaves every byte alone.
  TextPage before = t.machine.page;
  WriteAt(s, "", 5, 5, 0x4F);
  EXPECT_EQ(t.machine.page.bytes, before.bytes);
  // Column 80 is the last cell of row 3, so B runs on to column 1 of row 4 with the same
  // attribute.
  WriteAt(s, "AB", 80, 3, 0x1E);
  EXPECT_EQ(t.Text(80, 3, 1), "A");
  EXPECT_EQ(t.Text(1, 4, 1), "B");
  EXPECT_EQ(t.Attr(1, 4), 0x1E);
  WriteAt(s, "XYZ", 79, 25, 0x0F);  // Z would land past the last cell
  EXPECT_EQ(t.Text(79, 25, 2), "XY");
  EXPECT_EQ(t.machine.console.WhereX(), 1);  // the console cursor is not touched
  // 259 & 0xFF is 3 and 258 & 0xFF is 2, so the write lands at column 3, row 2.
  WriteAt(s, "Q", 256 + 3, 256 + 2, 0x07);  // only the low bytes count
  EXPECT_EQ(t.Text(3, 2, 1), "Q");
}

TEST(RepeatCharTest, CountsBelowOneAndAbove255) {
  struct Case { int count; size_t length; } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {255, 255}, {300, 255}};
  for (auto& c : cases) EXPECT_EQ(RepeatChar('x', c.count).size(), c.length) << c.count;
}

TEST(DrawBoxTest, FramesTitlesAndDegenerateBoxes) {
  TestScreen t;
  Screen& s = t.screen;
  DrawBox(s, true, 10, 5, 20, 8, "Hello World Title", 0x1F);
  EXPECT_EQ(t.Text(10, 5, 1), "\xC9");
  // The title starts at column 11, and its 21 characters run past the box's right edge at column
  // 20.
  EXPECT_EQ(t.Text(11, 5, 21), "\xAE Hello World Title \xAF");  // not cut to the box
  EXPECT_EQ(t.Text(10, 6, 1), "\xBA");
  EXPECT_EQ(t.Text(20, 7, 1), "\xBA");
  EXPECT_EQ(t.Text(10, 8, 11), "\xC8" + std::string(9, '\xCD') + "\xBC");
  EXPECT_EQ(t.Attr(15, 8), 0x1F);

  DrawBox(s, false, 30, 2, 31, 4, "", 0x07);
  EXPECT_EQ(t.Text(30, 2, 2), "\xDA\xBF");
  EXPECT_EQ(t.Text(30, 4, 2), "\xC0\xD9");

  DrawBox(s, false, 40, 10, 45, 10, "", 0x07);  // one row: the bottom line wins
  EXPECT_EQ(t.Text(40, 10, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
}

TEST(ClearBoxTest, ClearsInsideAndLeavesBorderWithoutFrame) {
  TestScreen t;
  Screen& s = t.screen;
  // Rows 1 to 6, columns 1 to 10, are filled with # so that cleared cells show up as spaces.
  for (int row = 1; row <= 6; ++row) WriteAt(s, std::string(10, '#'), 1, row, 0x07);
  t.machine.console.SetAttr(0x1E);
  // Without a frame, only columns 3 to 7 of rows 3 and 4 are cleared, in the console's attribute
  // 1Eh; the border cells keep their #.
  ClearBox(s, false, 2, 2, 8, 5);
  EXPECT_EQ(t.Text(1, 3, 10), "##     ###");
  EXPECT_EQ(t.Attr(3, 3), 0x1E);
  EXPECT_EQ(t.Text(2, 2, 7), "#######");
  EXPECT_EQ(t.machine.console.WhereX(), 1);
  EXPECT_EQ(t.machine.console.Right(), 80);
  ClearBox(s, true, 2, 2, 8, 5);
  EXPECT_EQ(t.Text(2, 2, 7), "\xDA\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(t.Attr(2, 2), 0x07);
}

TEST(ScreenStackTest, SeventhPushReusesSlotSix) {
  TestScreen t;
  Screen& s = t.screen;
  SavedScreen handles[7] = {};
  // Each push saves the page with its digit at (1,1). The seventh push finds all six slots taken
  // and copies over slot 6, which held 6.
  for (int i = 0; i < 7; ++i) {
    WriteAt(s, std::string(1, static_cast<char>('1' + i)), 1, 1, 0x07);
    PushScreen(s, handles[i]);
  }
  EXPECT_EQ(s.ScreenDepth, 6);
  EXPECT_EQ(handles[6], handles[5]);
  WriteAt(s, "X", 1, 1, 0x07);
  // Popping the shared slot shows 7 and lowers the depth from 6 to 5.
  PopScreen(s, handles[6]);
  EXPECT_EQ(t.Text(1, 1, 1), "7");  // the sixth screen was lost
  EXPECT_EQ(s.ScreenDepth, 5);
}

TEST(ScreenStackTest, PopBelowLaterSavesRestoresItAndDropsThem) {
  TestScreen t;
  Screen& s = t.screen;
  SavedScreen first = nullptr, second = nullptr, third = nullptr;
  WriteAt(s, "first", 1, 1, 0x07);
  PushScreen(s, first);
  WriteAt(s, "secnd", 1, 1, 0x07);
  PushScreen(s, second);
  WriteAt(s, "third", 1, 1, 0x07);
  PushScreen(s, third);
  WriteAt(s, "now  ", 1, 1, 0x07);
  // Second sits in slot 2, so the pop restores it and releases slots 2 and 3, leaving a depth of
  // 1.
  PopScreen(s, second);
  EXPECT_EQ(t.Text(1, 1, 5), "secnd");
  EXPECT_EQ(s.ScreenDepth, 1);
  EXPECT_EQ(second, nullptr);
  PopScreen(s, third);  // already released with the save below it: nothing happens
  EXPECT_EQ(t.Text(1, 1, 5), "secnd");
  EXPECT_EQ(s.ScreenDepth, 1);
  DiscardScreen(s, first);
  EXPECT_EQ(s.ScreenDepth, 0);
  EXPECT_EQ(t.Text(1, 1, 5), "secnd");
}

TEST(SetCursorTest, UsesTheShapesOfTheDisplay) {
  TestScreen t;
  SetCursor(t.screen, true);
  EXPECT_EQ(t.machine.page.cursor_shape, 0x0607);
  EXPECT_TRUE(t.machine.page.CursorVisible());
  SetCursor(t.screen, false);
  EXPECT_EQ(t.machine.page.cursor_shape, 0x0820);
  EXPECT_FALSE(t.machine.page.CursorVisible());
}

// After upper-casing, keys map to (key - 64) & 0xFF. So 1 (49) gives 241, and @ (64) gives 0, the
// same as Enter. The > key gives 254, the same as Esc.
TEST(ReadMenuKeyTest, MapsKeysToMenuCodes) {
  struct Case { const char* key; int code; } cases[] = {
      {"a", 1},       {"A", 1},     {"E", 5},     {"1", 241},    {"0", 240},
      {"{Up}", 72},   {"{Down}", 80}, {"{F1}", 59}, {" ", 32},    {"@", 0},
      {"{Enter}", 0}, {">", 254},   {"{Esc}", 254}, {"{Backspace}", 200}, {"{Tab}", 201},
      {"z", 26}};
  for (auto& c : cases) {
    TestScreen t(c.key);
    EXPECT_EQ(ReadMenuKey(t.screen), c.code) << c.key;
  }
}

struct InputCase {
  const char* name;
  std::string preset, keys, result;
  int max_length = 10;
};

TEST(InputLineTest, EditsTheBufferAsTyped) {
  // Only ten letters fit, so Backspace removes J and x takes its place. An extended key is stored
  // as two characters: the zero, then the code read after it. The third Backspace on AB finds the
  // buffer empty and only erases on screen.
  InputCase cases[] = {
      {"upper-cases", "", "c:\\comm{Enter}", "C:\\COMM"},
      {"full buffer ignores more", "", "abcdefghijkl{Backspace}x{Enter}", "ABCDEFGHIX", 10},
      {"backspace on empty", "", "{Backspace}{Backspace}a{Enter}", "A"},
      {"arrow is two characters", "", "{Up}{Enter}", std::string("\0H", 2)},
      {"esc is stored", "", "{Esc}{Enter}", "\x1B"},
      {"default kept and extended", "C:\\", "qvr{Enter}", "C:\\QVR"},
      {"default removed by backspace", "AB", "{Backspace}{Backspace}{Backspace}x{Enter}", "X"},
  };
  for (auto& c : cases) {
    TestScreen t(c.keys);
    t.screen.InputBuffer = c.preset;
    InputLine(t.screen, 24, 9, c.max_length);
    EXPECT_EQ(t.screen.InputBuffer, c.result) << c.name;
    EXPECT_FALSE(t.machine.page.CursorVisible()) << c.name;
    EXPECT_EQ(t.machine.console.Bottom(), 25) << c.name;
  }
}

TEST(InputLineTest, FieldShowsInTitleColourAndFirstKeyClearsTheRow) {
  TestScreen t("ab{Shot}{Enter}");
  Screen& s = t.screen;
  WriteAt(s, std::string(20, '.'), 20, 9, 0x07);
  InputLine(s, 24, 9, 5);
  // The window runs from column 24 to 24 + 5 + 1 = 30, so the first typed key clears columns 26 to
  // 30, and the dots from column 31 on stay.
  EXPECT_EQ(t.Text(20, 9, 20), "....AB     .........");  // cleared to the window's edge (col 30)
  EXPECT_EQ(t.Attr(24, 9), 0x0E);
  EXPECT_EQ(t.machine.console.WhereX(), 1);
}

TEST(InputLineTest, OnRow24TheWindowOpensUpwardsAndTheCursorStartsAtTheField) {
  for (int row : {24, 25}) {
    TestScreen t("");
    try {
      // The empty key script ends the run with KeyScriptEnded at the first read, after the window
      // and cursor are already set up.
      InputLine(t.screen, 10, row, 20);
    } catch (const KeyScriptEnded&) {
    }
    // For both rows 24 and 25, the window opens from row - 2 to row. GotoXY(1, 3) puts the cursor
    // on the window's third line, which is the field's own row.
    EXPECT_EQ(t.machine.console.Top(), row - 2) << row;
    EXPECT_EQ(t.machine.console.Bottom(), row) << row;
    EXPECT_EQ(t.machine.page.cursor_col, 10);
    EXPECT_EQ(t.machine.page.cursor_row, row);
    EXPECT_TRUE(t.machine.page.CursorVisible());
  }
}

TEST(FatalErrorTest, WritesMessageShowsCursorAndExitsWithOne) {
  struct Case { int code; std::string text, line; } cases[] = {
      {1, "Cannot locate QVRHST.EXE",
       "Fatal error 1: QVRHST.EXE cannot be opened for reading and writing (missing or "
       "read-only)"},
      {2, "Something is wrong with QVRHST.EXE. Please reinstall.",
       "Fatal error 2: QVRHST.EXE is damaged: its settings block is not where it belongs"},
      {4, "",
       "Fatal error 4: QVRFER.COM cannot be opened for reading and writing (missing or "
       "read-only)"},
      {5, "", "Fatal error 5: QVRFER.COM is damaged: its settings block is not where it belongs"},
      {3, "", "Fatal error 3."}};
  for (auto& c : cases) {
    TestScreen t;
    WriteAt(t.screen, "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", 2, 24, 0x07);
    try {
      FatalError(t.screen, c.code);
      FAIL() << "returned";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 1);
      EXPECT_EQ(exit.message, c.line);  // for standard error, after the terminal is restored
    }
    // Reads one cell past the message. For code 3, the empty text writes nothing, so the ~ at
    // column 2 remains.
    std::string shown = t.Text(2, 24, static_cast<int>(c.text.size()) + 1);
    EXPECT_EQ(shown, c.text + "~") << c.code;  // the row is not cleared first
    if (!c.text.empty()) {
      EXPECT_EQ(t.Attr(2, 24), 0x0E);
    }
    EXPECT_TRUE(t.machine.page.CursorVisible());
  }
}

}  // namespace
}  // namespace qvr
