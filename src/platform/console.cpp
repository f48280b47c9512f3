/*
 * Draws the run time's text output into a TextPage, where each cell is a character byte followed
 * by an attribute byte. Console keeps its window corners in screen coordinates and its cursor
 * relative to the window. SyncCursor turns that pair into the page's cursor after each move.
 * Writing, line feeds and line insertion or deletion move rows with CopyRow and blank them with
 * FillRow, always within the window's columns.
 */
#include "platform/console.h"

#include <algorithm>

namespace qvr {

Console::Console(TextPage& page) : page_(page) {
  // The run time starts with the attribute found at the cursor.
  attr_ = page_.AttrAt(page_.cursor_col, page_.cursor_row);
  x_ = page_.cursor_col;
  y_ = page_.cursor_row;
}

void Console::Window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > TextPage::kCols || bottom > TextPage::kRows) return;
  if (left > right || top > bottom) return;
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  x_ = 1;
  y_ = 1;
  SyncCursor();
}

void Console::GotoXY(int x, int y) {
  // The limits are the window's width and height: with window 10,5,20,8 a move to x 12 or to y 5
  // is refused.
  if (x < 1 || y < 1 || x > right_ - left_ + 1 || y > bottom_ - top_ + 1) return;
  x_ = x;
  y_ = y;
  SyncCursor();
}

void Console::TextColor(int color) {
  // Above 15 the low four bits become the colour with blink set, so 0x1E gives 0x8E; the mask then
  // keeps background bits 4 to 6 and replaces blink and foreground.
  int fore = color > 15 ? (0x80 | (color & 0x0F)) : color;
  attr_ = static_cast<uint8_t>((attr_ & 0x70) | (fore & 0x8F));
}

void Console::TextBackground(int color) {
  attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((color & 0x07) << 4));
}

void Console::FillRow(int row, int from_col) {
  // The window lies on the page, so every cell of its rows does.
  for (int offset = TextPage::Offset(from_col, row); offset <= TextPage::Offset(right_, row);
       offset += 2) {
    page_.bytes[offset] = ' ';
    page_.bytes[offset + 1] = attr_;
  }
}

void Console::ClrScr() {
  for (int row = top_; row <= bottom_; ++row) FillRow(row, left_);
  x_ = 1;
  y_ = 1;
  SyncCursor();
  page_.Changed();
}

void Console::ClrEol() {
  FillRow(top_ + y_ - 1, left_ + x_ - 1);
  page_.Changed();
}

// The window's part of one row (characters and attributes) onto another row.
void Console::CopyRow(int from_row, int to_row) {
  int count = (right_ - left_ + 1) * 2;
  auto from = page_.bytes.begin() + TextPage::Offset(left_, from_row);
  std::copy_n(from, count, page_.bytes.begin() + TextPage::Offset(left_, to_row));
}

void Console::ScrollUp(int from_row) {
  // Top down, so each row is read before it is overwritten; the bottom row comes in blank.
  for (int row = from_row; row < bottom_; ++row) CopyRow(row + 1, row);
  FillRow(bottom_, left_);
}

void Console::DelLine() {
  ScrollUp(top_ + y_ - 1);
  page_.Changed();
}

void Console::InsLine() {
  int from_row = top_ + y_ - 1;
  // Bottom up, the reverse of ScrollUp, so no row is overwritten before it is copied; what was on
  // the bottom row is lost.
  for (int row = bottom_; row > from_row; --row) CopyRow(row - 1, row);
  FillRow(from_row, left_);
  page_.Changed();
}

void Console::LineFeed() {
  if (top_ + y_ - 1 < bottom_)
    ++y_;
  else
    ScrollUp(top_);
}

void Console::WriteChar(uint8_t ch) {
  switch (ch) {
    case 8:
      if (x_ > 1) --x_;
      break;
    case 10:
      LineFeed();
      break;
    case 13:
      x_ = 1;
      break;
    default:
      page_.Put(left_ + x_ - 1, top_ + y_ - 1, ch, attr_);
      // A character in the window's last column wraps at once, so writing the bottom-right cell
      // scrolls the window.
      if (left_ + x_ - 1 < right_) {
        ++x_;
      } else {
        x_ = 1;
        LineFeed();
      }
  }
  SyncCursor();
}

void Console::Write(const std::string& text) {
  for (unsigned char ch : text) WriteChar(ch);
  page_.Changed();
}

void Console::WriteLn(const std::string& text) { Write(text + "\r\n"); }

void Console::SyncCursor() {
  page_.cursor_col = left_ + x_ - 1;
  page_.cursor_row = top_ + y_ - 1;
}

}  // namespace qvr
