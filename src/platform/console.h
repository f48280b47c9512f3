#pragma once
#include <cstdint>
#include <string>

#include "platform/text_page.h"

namespace qvr {

/// The run time's text console on the page: a window, a cursor inside it (1-based, relative
/// to the window) and the current attribute. Writing goes straight to the page, so the
/// hardware cursor follows the console cursor.
class Console {
 public:
  explicit Console(TextPage& page);

  /// Sets the window in screen coordinates and puts the cursor in its top-left cell; a
  /// request with corners out of order or off the screen is ignored.
  void Window(int left, int top, int right, int bottom);
  /// Moves the cursor within the window; a move outside it is ignored.
  void GotoXY(int x, int y);
  int WhereX() const { return x_; }
  int WhereY() const { return y_; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Right() const { return right_; }
  int Bottom() const { return bottom_; }

  uint8_t Attr() const { return attr_; }
  void SetAttr(uint8_t attr) { attr_ = attr; }
  /// Foreground colour, keeping the background; above 15 sets blink with the low four bits.
  void TextColor(int color);
  void TextBackground(int color);

  void ClrScr();
  void ClrEol();
  void InsLine();
  void DelLine();

  /// Writes code page 437 text at the cursor: 8 back one column (not past the left edge),
  /// 10 down a row (scrolling at the bottom), 13 to the left edge, others shown.
  void Write(const std::string& text);
  void WriteLn(const std::string& text = "");
  void WriteChar(uint8_t ch);

 private:
  void LineFeed();
  void CopyRow(int from_row, int to_row);
  void ScrollUp(int from_row);
  void FillRow(int row, int from_col);
  void SyncCursor();

  TextPage& page_;
  int left_ = 1, top_ = 1, right_ = TextPage::kCols, bottom_ = TextPage::kRows;
  int x_ = 1, y_ = 1;
  uint8_t attr_ = 0x07;
};

}  // namespace qvr
