#pragma once
#include <cstdint>
#include <string>

#include "platform/text_page.h"

namespace qvr {

/// What the terminal can show: no colours (bold, underline and reverse only), the eight
/// ANSI colours (bright shown as bold), or sixteen.
enum class Palette { kMono, kColours8, kColours16 };

/// How one page cell is drawn: its glyph and its style. Colour numbers are in the terminal's
/// (ANSI) order: black, red, green, yellow, blue, magenta, cyan, white, then the bright ones.
struct CellLook {
  char32_t glyph = U' ';
  bool coloured = false;  ///< false: the terminal's own foreground and background
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
};

/// The look of a cell with code page 437 character `ch` and attribute `attr`. A monochrome
/// page (or a terminal without colours) uses the monochrome adapter's reading of the
/// attribute: 07h normal, 0Fh bold, 01h underline, 70h reverse, 00h hidden.
CellLook LookOf(uint8_t ch, uint8_t attr, bool monochrome_page, Palette palette);

/// The text left in the terminal when the program ends: the page's lines as UTF-8 with
/// trailing blanks and trailing empty lines cut.
std::string ScrollbackText(const TextPage& page);

}  // namespace qvr
