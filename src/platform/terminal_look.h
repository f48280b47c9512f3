#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_page.h"

namespace qvr {

/// What the terminal can show: no colours (bold, underline and reverse only), the eight
/// ANSI colours (bright shown as bold), or sixteen.
enum class Palette { kMono, kColours8, kColours16 };

/// The characters the terminal's locale lets it show: every Unicode glyph (UTF-8), or ASCII
/// alone beside the terminal's line-drawing set (a plain locale such as LC_ALL=C).
enum class Charset { kUnicode, kPlain };

/// The charset of a locale's codeset name (nl_langinfo(CODESET)): UTF-8 in any spelling
/// gives kUnicode, anything else kPlain.
Charset CharsetOfCodeset(std::string_view codeset);

/// How a code page 437 character is drawn where only ASCII can be shown: from the terminal's
/// line-drawing set where that has its shape, double lines as single ones (the character
/// named by the VT100 letter that curses knows it by: 'q' a horizontal line, 'l' an
/// upper-left corner, ',' a left arrow); else, and where the terminal lacks the set, as the
/// nearest ASCII character (é as e, ║ as |).
struct PlainGlyph {
  char line_drawing = 0;  ///< 0: not in the line-drawing set
  char ascii = ' ';
};
PlainGlyph PlainGlyphOf(uint8_t code);

/// How one page cell is drawn: its glyph and its style. Colour numbers are in the terminal's
/// (ANSI) order: black, red, green, yellow, blue, magenta, cyan, white, then the bright ones.
struct CellLook {
  char32_t glyph = U' ';  ///< in the plain charset an ASCII character
  char line_drawing = 0;  ///< in the plain charset: drawn from the line-drawing set instead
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
CellLook LookOf(uint8_t ch, uint8_t attr, bool monochrome_page, Palette palette,
                Charset charset);

/// The text left in the terminal when the program ends: the page's lines with trailing
/// blanks and trailing empty lines cut, as UTF-8, or in the plain charset as the nearest
/// ASCII (outside the screen the line-drawing set is out of reach).
std::string ScrollbackText(const TextPage& page, Charset charset);

}  // namespace qvr
