#include "platform/terminal_look.h"

#include "platform/cp437.h"

namespace qvr {
namespace {

// The PC orders its colours blue-green-red, the terminal red-green-blue.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

CellLook MonoLook(uint8_t ch, uint8_t attr) {
  CellLook look;
  look.glyph = Cp437ToUnicode(ch);
  int foreground = attr & 0x07;
  int background = (attr >> 4) & 0x07;
  bool bright = (attr & 0x08) != 0;
  look.blink = (attr & 0x80) != 0;
  if (foreground == 0 && background == 7) {
    look.reverse = true;
  } else if (foreground == 0 && background == 0) {
    // The monochrome adapter shows nothing of a black-on-black cell.
    look.glyph = U' ';
    look.blink = false;
    return look;
  } else if (foreground == 1) {
    look.underline = true;
  }
  look.bold = bright;
  return look;
}

CellLook ColourLook(uint8_t ch, uint8_t attr, Palette palette) {
  CellLook look;
  look.glyph = Cp437ToUnicode(ch);
  look.coloured = true;
  bool bright = (attr & 0x08) != 0;
  look.foreground = kAnsiOfPc[attr & 0x07];
  if (bright && palette == Palette::kColours16) look.foreground += 8;
  look.bold = bright && palette != Palette::kColours16;
  look.background = kAnsiOfPc[(attr >> 4) & 0x07];
  look.blink = (attr & 0x80) != 0;
  return look;
}

}  // namespace

CellLook LookOf(uint8_t ch, uint8_t attr, bool monochrome_page, Palette palette) {
  if (monochrome_page || palette == Palette::kMono) return MonoLook(ch, attr);
  return ColourLook(ch, attr, palette);
}

std::string ScrollbackText(const TextPage& page) {
  std::string text = page.ToText();
  // Every line ends in a line feed, so an empty last line is a second one in a row.
  while (text.ends_with("\n\n")) text.pop_back();
  if (text == "\n") text.clear();
  return text;
}

}  // namespace qvr
