/*
 * Keeps the page bytes and writes single cells into them. It decides cursor visibility from the
 * BIOS cursor shape and renders the page as UTF-8 text. It hands the page to an attached Display:
 * Show does so at once and records the steady-clock time, which Changed uses to show at most once
 * every 50 ms.
 */
#include "platform/text_page.h"

#include <chrono>

#include "platform/cp437.h"

namespace qvr {

TextPage::TextPage() {
  // Every cell starts as a blank with attribute 0x07, so an untouched page dumps as empty lines.
  for (int i = 0; i < kBytes; i += 2) {
    bytes[i] = ' ';
    bytes[i + 1] = 0x07;
  }
}

void TextPage::Put(int col, int row, uint8_t ch, uint8_t attr) {
  int offset = Offset(col, row);
  // A write past the last cell is dropped, as video memory beyond the page shows nothing.
  if (offset < 0 || offset + 1 >= kBytes) return;
  bytes[offset] = ch;
  bytes[offset + 1] = attr;
}

bool TextPage::CursorVisible() const {
  int cell_lines = Monochrome() ? 14 : 8;
  int first_line = (cursor_shape >> 8) & 0x1F;
  return (cursor_shape & 0x2000) == 0 && first_line < cell_lines;
}

std::string TextPage::RowText(int row) const {
  std::string text;
  for (int col = 1; col <= kCols; ++col) text += Cp437ToUtf8(CharAt(col, row));
  return text;
}

std::string TextPage::ToText() const {
  std::string text;
  for (int row = 1; row <= kRows; ++row) {
    int last = kCols;
    while (last > 0 && CharAt(last, row) == ' ') --last;
    for (int col = 1; col <= last; ++col) text += Cp437ToUtf8(CharAt(col, row));
    text += '\n';
  }
  return text;
}

static int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TextPage::Show() {
  if (!display) return;
  display->Show(*this);
  last_show_ms_ = NowMs();
}

void TextPage::Changed() {
  if (!display) return;
  // Show records the time only when a display is attached.
  if (NowMs() - last_show_ms_ >= 50) Show();
}

}  // namespace qvr
