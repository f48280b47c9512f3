/*
 * Checks Console on a fresh TextPage by reading back the page's characters, attributes and cursor
 * after window changes, writes, scrolling and colour changes; Row returns count characters of a
 * screen row from the 1-based column from.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

struct ConsoleTest : ::testing::Test {
  TextPage page;
  Console console{page};
  std::string Row(int row, int from, int count) { return page.RowText(row).substr(from - 1, count); }
};

TEST_F(ConsoleTest, WindowRequestsOutOfOrderOrOffScreenAreIgnored) {
  console.Window(10, 5, 20, 8);
  // Each case breaks one rule: a zero corner, a right or bottom beyond the page, or corners out of
  // order.
  struct Case { int left, top, right, bottom; } bad[] = {
      {0, 5, 20, 8}, {10, 0, 20, 8}, {10, 5, 81, 8}, {10, 5, 20, 26}, {21, 5, 20, 8}, {10, 9, 20, 8}};
  for (auto& c : bad) {
    console.Window(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(console.Left(), 10);
    EXPECT_EQ(console.Top(), 5);
    EXPECT_EQ(console.Right(), 20);
    EXPECT_EQ(console.Bottom(), 8);
  }
}

TEST_F(ConsoleTest, CursorMoveOutsideWindowIsIgnored) {
  console.Window(10, 5, 20, 8);
  console.GotoXY(3, 2);
  console.GotoXY(12, 1);
  console.GotoXY(1, 5);
  EXPECT_EQ(console.WhereX(), 3);
  EXPECT_EQ(console.WhereY(), 2);
  // Cursor (3,2) in a window whose corner is (10,5) is screen column 12, row 6.
  EXPECT_EQ(page.cursor_col, 12);
  EXPECT_EQ(page.cursor_row, 6);
}

TEST_F(ConsoleTest, WritingWrapsAtRightEdgeAndScrollsInsideWindow) {
  console.Window(10, 5, 14, 6);
  console.SetAttr(0x1E);
  console.Write("abcdefghij");  // fills both rows; the last character wraps and scrolls
  console.Write("X");
  // The window is five by two: 'e' wraps to row 6, then 'j' wraps again and scrolls, leaving fghij
  // on row 5 and the cursor at the start of row 6.
  EXPECT_EQ(Row(5, 10, 5), "fghij");
  EXPECT_EQ(Row(6, 10, 5), "X    ");
  EXPECT_EQ(page.AttrAt(10, 6), 0x1E);
  EXPECT_EQ(page.CharAt(9, 5), ' ');   // nothing outside the window
  EXPECT_EQ(page.CharAt(15, 6), ' ');
}

TEST_F(ConsoleTest, BackspaceStopsAtLeftEdgeAndCarriageReturnGoesThere) {
  console.Window(10, 5, 20, 8);
  // Three backspaces from column 3 stop at column 1 and erase nothing, so Z overwrites a and b
  // stays.
  console.Write("ab\b\b\bZ");
  EXPECT_EQ(Row(5, 10, 2), "Zb");
  console.Write("cd\rY\nQ");
  EXPECT_EQ(Row(5, 10, 3), "Ycd");
  EXPECT_EQ(page.CharAt(11, 6), 'Q');  // LF keeps the column
}

TEST_F(ConsoleTest, ClearToEndOfLineAndInsertDeleteLine) {
  console.Window(1, 1, 10, 3);
  console.Write("111111111\r\n222222222\r\n333333333");
  console.GotoXY(4, 1);
  console.ClrEol();
  EXPECT_EQ(Row(1, 1, 10), "111       ");
  console.GotoXY(1, 2);
  // Row 2 opens blank, 222 moves to row 3 and 333 drops off the window's bottom; the two deletions
  // then leave rows 2 and 3 blank.
  console.InsLine();
  EXPECT_EQ(Row(2, 1, 3), "   ");
  EXPECT_EQ(Row(3, 1, 3), "222");
  console.DelLine();
  console.DelLine();
  EXPECT_EQ(Row(2, 1, 3), "   ");
  EXPECT_EQ(Row(1, 1, 3), "111");
}

TEST_F(ConsoleTest, ScrollingMovesCharactersAndAttributesInsideTheWindowOnly) {
  // Each row gets its own letter and its row number as attribute, so a moved cell shows where it
  // came from.
  for (int row = 1; row <= 5; ++row)
    for (int col = 1; col <= 8; ++col)
      page.Put(col, row, static_cast<uint8_t>('a' + row - 1), static_cast<uint8_t>(row));
  console.Window(3, 2, 6, 4);
  console.SetAttr(0x70);
  console.DelLine();  // rows 3 and 4 move up, row 4 comes in blank
  EXPECT_EQ(Row(2, 1, 8), "bbccccbb");
  EXPECT_EQ(Row(3, 1, 8), "ccddddcc");
  EXPECT_EQ(Row(4, 1, 8), "dd    dd");
  EXPECT_EQ(page.AttrAt(3, 2), 3);
  EXPECT_EQ(page.AttrAt(6, 4), 0x70);
  EXPECT_EQ(page.AttrAt(7, 4), 4);
  console.InsLine();  // back down, row 2 blank
  EXPECT_EQ(Row(2, 1, 8), "bb    bb");
  EXPECT_EQ(Row(3, 1, 8), "cccccccc");
  EXPECT_EQ(Row(4, 1, 8), "dddddddd");
  EXPECT_EQ(page.AttrAt(4, 4), 4);
  console.GotoXY(1, 3);
  console.WriteLn("X");  // a new line on the last row scrolls the window up
  // X lands in column 3 of row 4, then the CR LF on the window's bottom row scrolls rows 3 and 4
  // up; rows 1 and 5 lie outside the window.
  EXPECT_EQ(Row(1, 1, 8), "aaaaaaaa");
  EXPECT_EQ(Row(2, 1, 8), "bbccccbb");
  EXPECT_EQ(Row(3, 1, 8), "ccXdddcc");
  EXPECT_EQ(Row(4, 1, 8), "dd    dd");
  EXPECT_EQ(Row(5, 1, 8), "eeeeeeee");
}

TEST_F(ConsoleTest, TextColorKeepsBackgroundAndMapsHighValuesToBlink) {
  // Background bits survive and blink follows the new colour: 0x9F with colour 3 loses its blink
  // and gives 0x13.
  struct Case { uint8_t before; int color; uint8_t after; } cases[] = {
      {0x17, 0x0E, 0x1E}, {0x70, 0x02, 0x72}, {0x07, 0x1E, 0x8E}, {0x9F, 0x03, 0x13}};
  for (auto& c : cases) {
    console.SetAttr(c.before);
    console.TextColor(c.color);
    EXPECT_EQ(console.Attr(), c.after) << int(c.before) << " " << c.color;
  }
  console.SetAttr(0x8E);
  console.TextBackground(4);
  EXPECT_EQ(console.Attr(), 0xCE);
}

}  // namespace
}  // namespace qvr
