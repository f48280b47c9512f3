#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace qvr {

class Display;

/// The 80 x 25 text page as video memory holds it: per cell the character code (code page 437)
/// and then the attribute byte, row by row. Also the hardware cursor and the video mode, the
/// state that the BIOS keeps beside the page.
struct TextPage {
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;
  static constexpr int kBytes = kCols * kRows * 2;

  std::array<uint8_t, kBytes> bytes{};
  uint8_t video_mode = 3;          ///< 3 colour, 7 monochrome
  int cursor_col = 1;              ///< hardware cursor, 1-based screen column
  int cursor_row = 1;              ///< hardware cursor, 1-based screen row
  uint16_t cursor_shape = 0x0607;  ///< first scan line in the high byte, last in the low byte
  Display* display = nullptr;      ///< where the page is shown; none when headless

  TextPage();

  /// Byte offset of the cell at a 1-based column and row.
  static int Offset(int col, int row) { return ((row - 1) * kCols + (col - 1)) * 2; }
  uint8_t CharAt(int col, int row) const { return bytes[Offset(col, row)]; }
  uint8_t AttrAt(int col, int row) const { return bytes[Offset(col, row) + 1]; }
  void Put(int col, int row, uint8_t ch, uint8_t attr);

  bool Monochrome() const { return video_mode == 7; }
  /// The BIOS hides the cursor when its first scan line lies below the cell or bit 5 is set.
  bool CursorVisible() const;

  /// The page as 25 lines of UTF-8 text, trailing blanks cut, each ended by a line feed.
  std::string ToText() const;
  /// One row's characters as UTF-8, blanks kept.
  std::string RowText(int row) const;

  /// Shows the page at once (before a key is read or a pause).
  void Show();
  /// Shows the page when it was last shown 50 ms ago or more (during long output).
  void Changed();

 private:
  int64_t last_show_ms_ = 0;
};

/// A front end that can show a text page.
class Display {
 public:
  virtual ~Display() = default;
  virtual void Show(const TextPage& page) = 0;
  /// A line about the work in progress (code page 437 text) to show outside the page with
  /// it from its next Show on, where there is room for one; "" takes the line away. The
  /// page itself is never touched. A display without room leaves it out.
  virtual void ShowStatus(const std::string& /*text*/) {}
};

}  // namespace qvr
