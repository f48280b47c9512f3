/*
 * Tests how a cell's code page 437 byte and attribute become what a terminal draws (LookOf). They
 * also cover the ASCII and line-drawing fallback for non-UTF-8 locales (PlainGlyphOf), which
 * codesets count as UTF-8 (CharsetOfCodeset) and the text dump of a page (ScrollbackText). Each
 * test runs a table of cases and reports the failing code or attribute.
 */
#include "platform/terminal_look.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(TerminalLookTest, CellsShowTheirCodePage437Glyph) {
  struct Case {
    uint8_t ch;
    char32_t glyph;
  };
  // Code 0 draws as a blank and printable ASCII passes through unchanged; attribute 0x1F is
  // visible, so no case is blanked for being hidden.
  const Case cases[] = {{0x00, U' '}, {0x11, U'◄'}, {0x10, U'►'}, {0x18, U'↑'},
                        {0x19, U'↓'}, {0xC9, U'╔'}, {0xBA, U'║'}, {0xDA, U'┌'},
                        {0xC4, U'─'}, {0x7F, U'⌂'}, {'A', U'A'}};
  for (const Case& c : cases) {
    // Palette, page mode and charset stay fixed so that only the character decides the glyph.
    EXPECT_EQ(LookOf(c.ch, 0x1F, false, Palette::kColours16, Charset::kUnicode).glyph, c.glyph)
        << "code " << int(c.ch);
  }
}

TEST(TerminalLookTest, APlainLocaleDrawsFramesAndArrowsFromTheLineDrawingSetAndTheRestAsAscii) {
  struct Case {
    uint8_t ch;
    char line_drawing;  ///< the VT100 letter curses knows the shape by; 0: none
    char ascii;
  };
  // Each row gives the curses line-drawing letter used when the terminal has that set, or 0 when
  // there is none, and the ASCII fallback. Arrows and triangles that point the same way share both
  // letters: ◄ and ← both give ',' and '<'.
  const Case cases[] = {
      {0xDA, 'l', '+'}, {0xBF, 'k', '+'}, {0xC0, 'm', '+'}, {0xD9, 'j', '+'},  // ┌ ┐ └ ┘
      {0xC4, 'q', '-'}, {0xB3, 'x', '|'}, {0xC3, 't', '+'}, {0xC5, 'n', '+'},  // ─ │ ├ ┼
      {0xC9, 'l', '+'}, {0xBB, 'k', '+'}, {0xC8, 'm', '+'}, {0xBC, 'j', '+'},  // ╔ ╗ ╚ ╝
      {0xCD, 'q', '='}, {0xBA, 'x', '|'}, {0xB5, 'u', '+'}, {0xD1, 'w', '+'},  // ═ ║ ╡ ╤
      {0x11, ',', '<'}, {0x10, '+', '>'}, {0x18, '-', '^'}, {0x19, '.', 'v'},  // ◄ ► ↑ ↓
      {0x1B, ',', '<'}, {0x1A, '+', '>'}, {0x1E, '-', '^'}, {0x1F, '.', 'v'},  // ← → ▲ ▼
      {0xDB, '0', '#'}, {0xB1, 'a', '#'}, {0xB0, 'h', '#'}, {0x07, '~', 'o'},  // █ ▒ ░ •
      {0xF8, 'f', 'o'}, {0xF1, 'g', '+'}, {0xE3, '{', 'p'}, {0x9C, '}', 'L'},  // ° ± π £
      {0x82, 0, 'e'},   {0x81, 0, 'u'},   {0x8E, 0, 'A'},   {0x99, 0, 'O'},    // é ü Ä Ö
      {0xE1, 0, 's'},   {0xAB, 0, '?'},   {0xAE, 0, '<'},   {0xAF, 0, '>'},    // ß ½ « »
      {0x01, 0, 'o'},   {0x7F, 0, '^'},   {0xFF, 0, ' '},   {0x00, 0, ' '},    // ☺ ⌂ blank
      {'A', 0, 'A'},    {'~', 0, '~'},    {' ', 0, ' '},
  };
  for (const Case& c : cases) {
    PlainGlyph glyph = PlainGlyphOf(c.ch);
    EXPECT_EQ(glyph.line_drawing, c.line_drawing) << "code " << int(c.ch);
    EXPECT_EQ(glyph.ascii, c.ascii) << "code " << int(c.ch);
    // In a plain locale a look carries both: line_drawing for terminals with the alternate set,
    // and glyph holding the ASCII fallback.
    CellLook look = LookOf(c.ch, 0x1F, false, Palette::kColours16, Charset::kPlain);
    EXPECT_EQ(look.line_drawing, c.line_drawing) << "code " << int(c.ch);
    EXPECT_EQ(look.glyph, static_cast<char32_t>(c.ascii)) << "code " << int(c.ch);
  }
  // Nothing of a hidden cell shows, not even a line.
  EXPECT_EQ(LookOf(0xC4, 0x00, true, Palette::kMono, Charset::kPlain).line_drawing, 0);
  // Every code shows as ASCII, outside the control range.
  for (int code = 0; code < 256; ++code) {
    // All 256 codes are checked, including 0x00 to 0x1F and 0xFF, so no code can put a control
    // byte or a non-ASCII byte into plain output.
    char ascii = PlainGlyphOf(static_cast<uint8_t>(code)).ascii;
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << "code " << code;
  }
}

TEST(TerminalLookTest, OnlyAUtf8CodesetShowsUnicode) {
  struct Case {
    const char* codeset;
    Charset charset;
  } cases[] = {{"UTF-8", Charset::kUnicode},         {"utf8", Charset::kUnicode},
               {"ANSI_X3.4-1968", Charset::kPlain}, {"ISO-8859-1", Charset::kPlain},
               {"", Charset::kPlain}};
  // Both the dashed and the undashed UTF-8 spelling are accepted, in either case; any other
  // codeset, and the empty one, gives the plain charset.
  for (const Case& c : cases) EXPECT_EQ(CharsetOfCodeset(c.codeset), c.charset) << c.codeset;
}

TEST(TerminalLookTest, ColourAttributesGiveTerminalColours) {
  struct Case {
    uint8_t attr;
    Palette palette;
    int foreground;
    int background;
    bool bold;
    bool blink;
  };
  // Terminal colours: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  const Case cases[] = {
      {0x07, Palette::kColours16, 7, 0, false, false},
      {0x1F, Palette::kColours16, 15, 4, false, false},  // bright white on blue
      {0x1F, Palette::kColours8, 7, 4, true, false},     // bright as bold
      {0x4E, Palette::kColours16, 11, 1, false, false},  // yellow on red
      {0x36, Palette::kColours16, 3, 6, false, false},   // brown on cyan
      {0x25, Palette::kColours8, 5, 2, false, false},    // magenta on green
      {0x09, Palette::kColours16, 12, 0, false, false},  // light blue
      {0xF0, Palette::kColours16, 0, 7, false, true},    // blink bit
  };
  for (const Case& c : cases) {
    CellLook look = LookOf('x', c.attr, false, c.palette, Charset::kUnicode);
    // A colour look never uses reverse or underline; those belong only to monochrome looks.
    EXPECT_TRUE(look.coloured);
    EXPECT_EQ(look.foreground, c.foreground) << "attribute " << int(c.attr);
    EXPECT_EQ(look.background, c.background) << "attribute " << int(c.attr);
    EXPECT_EQ(look.bold, c.bold) << "attribute " << int(c.attr);
    EXPECT_EQ(look.blink, c.blink) << "attribute " << int(c.attr);
    EXPECT_FALSE(look.reverse || look.underline);
  }
}

TEST(TerminalLookTest, MonochromeAttributesGiveBoldUnderlineReverse) {
  struct Case {
    uint8_t attr;
    bool bold;
    bool underline;
    bool reverse;
    char32_t glyph;
  };
  // In monochrome, 0x07 is normal, bit 3 adds bold, foreground 1 underlines and 0x70 reverses.
  // 0x00 hides the character, so the glyph becomes a blank.
  const Case cases[] = {
      {0x07, false, false, false, U'x'}, {0x0F, true, false, false, U'x'},
      {0x01, false, true, false, U'x'},  {0x09, true, true, false, U'x'},
      {0x70, false, false, true, U'x'},  {0x78, true, false, true, U'x'},
      {0x00, false, false, false, U' '},  // hidden
      {0x17, false, false, false, U'x'},  // other backgrounds read as black
  };
  for (const Case& c : cases) {
    // A monochrome page looks the same whatever the terminal can do, and a colour page on a
    // terminal without colours looks like a monochrome one.
    for (auto [mono_page, palette] : {std::pair{true, Palette::kColours16},
                                      std::pair{false, Palette::kMono}}) {
      // Both pairs must give the same look, with coloured off.
      CellLook look = LookOf('x', c.attr, mono_page, palette, Charset::kUnicode);
      EXPECT_FALSE(look.coloured);
      EXPECT_EQ(look.bold, c.bold) << "attribute " << int(c.attr);
      EXPECT_EQ(look.underline, c.underline) << "attribute " << int(c.attr);
      EXPECT_EQ(look.reverse, c.reverse) << "attribute " << int(c.attr);
      EXPECT_EQ(look.glyph, c.glyph) << "attribute " << int(c.attr);
    }
  }
}

TEST(TerminalLookTest, ScrollbackTextCutsTrailingBlanksAndEmptyLines) {
  TextPage page;
  // A fresh page is all blanks and gives no text at all, so trailing empty rows are cut as well as
  // trailing blanks.
  EXPECT_EQ(ScrollbackText(page, Charset::kUnicode), "");
  page.Put(3, 2, 0xBA, 0x1F);
  page.Put(4, 2, 'A', 0x1F);
  page.Put(1, 4, 'B', 0x07);
  // Row 1 is empty but comes before text, so it stays as a bare line feed. Column 3 puts two
  // spaces before ║. Rows after row 4 are dropped.
  EXPECT_EQ(ScrollbackText(page, Charset::kUnicode), "\n  ║A\n\nB\n");
  page.Put(80, 25, 'Z', 0x07);
  // With a character in the last cell, rows 5 to 24 come out as 20 bare line feeds, and row 25 is
  // 79 spaces and Z.
  EXPECT_EQ(ScrollbackText(page, Charset::kUnicode),
            "\n  ║A\n\nB\n" + std::string(20, '\n') + std::string(79, ' ') + "Z\n");
}

TEST(TerminalLookTest, InAPlainLocaleTheScrollbackIsAscii) {
  TextPage page;
  // The literal is split before "e" because a hex escape takes every hex digit that follows, and
  // \xE1e would be read as one escape.
  const std::string banner = "\xC9\xCD\xBB \x11\xC4\xD9 Gr\x81\xE1" "e";  // ╔═╗ ◄─┘ Grüße
  for (size_t i = 0; i < banner.size(); ++i)
    page.Put(1 + static_cast<int>(i), 2, static_cast<uint8_t>(banner[i]), 0x07);
  // ü becomes u and ß becomes s, so Grüße turns into Gruse; ╔═╗ becomes +=+ and ◄─┘ becomes <-+.
  EXPECT_EQ(ScrollbackText(page, Charset::kPlain), "\n+=+ <-+ Gruse\n");
}

}  // namespace
}  // namespace qvr
