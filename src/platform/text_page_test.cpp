/*
 * Tests the cell layout of TextPage, its UTF-8 dump and cursor visibility. Also tests the code
 * page 437 conversion both ways and the packing of DOS date and time into 32 bits.
 */
#include "platform/text_page.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/dos_time.h"

namespace qvr {
namespace {

TEST(TextPageTest, CellLayoutIsVideoMemory) {
  TextPage page;
  page.Put(80, 1, 'A', 0x1E);
  page.Put(1, 25, 'B', 0x70);
  // (80, 1) is at ((1 − 1) × 80 + 79) × 2 = 158; (1, 25) is at 24 × 80 × 2 = 3840.
  EXPECT_EQ(page.bytes[158], 'A');
  EXPECT_EQ(page.bytes[159], 0x1E);
  EXPECT_EQ(page.bytes[3840], 'B');
  EXPECT_EQ(page.bytes[3841], 0x70);
  page.Put(81, 25, 'C', 0x07);  // past the last cell: dropped
  // The last attribute byte keeps the 0x07 set by the constructor.
  EXPECT_EQ(page.bytes[3999], 0x07);
}

TEST(TextPageTest, TextDumpIsUtf8WithTrailingBlanksCut) {
  TextPage page;
  page.Put(1, 1, 0xC9, 0x07);
  page.Put(2, 1, 0x11, 0x07);
  page.Put(3, 1, 'x', 0x07);
  std::string text = page.ToText();
  // ╔ and ◄ each take three UTF-8 bytes, followed by x; the blanks after them are cut.
  EXPECT_EQ(text.substr(0, text.find('\n')), "\xE2\x95\x94\xE2\x97\x84x");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

TEST(TextPageTest, CursorShapeDecidesVisibility) {
  struct Case { uint8_t mode; uint16_t shape; bool visible; } cases[] = {
      {3, 0x0607, true}, {3, 0x0820, false}, {7, 0x0B0C, true}, {7, 0x0E20, false},
      {7, 0x0607, true}, {3, 0x2607, false}};
  for (auto& c : cases) {
    TextPage page;
    page.video_mode = c.mode;
    page.cursor_shape = c.shape;
    EXPECT_EQ(page.CursorVisible(), c.visible) << std::hex << c.shape;
  }
}

TEST(Cp437Test, ControlRangeAndUpperHalfHaveTheirGlyphs) {
  struct Case { uint8_t code; char32_t ch; } cases[] = {
      {0x00, 0x20},   {0x01, 0x263A}, {0x11, 0x25C4}, {0x18, 0x2191}, {0x19, 0x2193},
      {0x7F, 0x2302}, {0xB0, 0x2591}, {0xBA, 0x2551}, {0xDC, 0x2584}, {0xFF, 0x00A0}};
  for (auto& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.ch) << int(c.code);
    // Code 0 is skipped because it shows as a space, and a space maps back to 0x20.
    if (c.code != 0) {
      EXPECT_EQ(UnicodeToCp437(c.ch), c.code);
    }
  }
  // Every code from 1 to 255 must survive the round trip unchanged.
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code);
}

TEST(DosTimeTest, PacksToTheTwoSecondStep) {
  DosDateTime t{1994, 7, 15, 13, 45, 31};
  uint32_t packed = PackDosTime(t);
  // The year is stored as an offset from 1980 (1994 gives 14), and seconds are stored halved (31
  // gives 15).
  EXPECT_EQ(packed >> 16, (14u << 9) | (7u << 5) | 15u);
  EXPECT_EQ(packed & 0xFFFF, (13u << 11) | (45u << 5) | 15u);
  DosDateTime back = UnpackDosTime(packed);
  // Halving drops the odd second, so 31 unpacks as 30.
  EXPECT_EQ(back.second, 30);
  EXPECT_EQ(DosTimeFromHost(HostTimeFromDos(packed)), packed);
}

}  // namespace
}  // namespace qvr
