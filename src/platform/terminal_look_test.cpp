#include "platform/terminal_look.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(TerminalLookTest, CellsShowTheirCodePage437Glyph) {
  struct Case {
    uint8_t ch;
    char32_t glyph;
  };
  const Case cases[] = {{0x00, U' '}, {0x11, U'◄'}, {0x10, U'►'}, {0x18, U'↑'},
                        {0x19, U'↓'}, {0xC9, U'╔'}, {0xBA, U'║'}, {0xDA, U'┌'},
                        {0xC4, U'─'}, {0x7F, U'⌂'}, {'A', U'A'}};
  for (const Case& c : cases) {
    EXPECT_EQ(LookOf(c.ch, 0x1F, false, Palette::kColours16).glyph, c.glyph)
        << "code " << int(c.ch);
  }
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
    CellLook look = LookOf('x', c.attr, false, c.palette);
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
      CellLook look = LookOf('x', c.attr, mono_page, palette);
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
  EXPECT_EQ(ScrollbackText(page), "");
  page.Put(3, 2, 0xBA, 0x1F);
  page.Put(4, 2, 'A', 0x1F);
  page.Put(1, 4, 'B', 0x07);
  EXPECT_EQ(ScrollbackText(page), "\n  ║A\n\nB\n");
  page.Put(80, 25, 'Z', 0x07);
  EXPECT_EQ(ScrollbackText(page),
            "\n  ║A\n\nB\n" + std::string(20, '\n') + std::string(79, ' ') + "Z\n");
}

}  // namespace
}  // namespace qvr
