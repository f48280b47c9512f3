/*
 * Checks the code page 437 mapping both ways, and the UTF-8 decoder's result and position on valid
 * and invalid input.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(Cp437Test, ControlRangeAndUpperHalfHaveTheirGlyphs) {
  struct Case { uint8_t code; char32_t ch; } cases[] = {
      {0x00, 0x20},   {0x01, 0x263A}, {0x11, 0x25C4}, {0x18, 0x2191}, {0x19, 0x2193},
      {0x7F, 0x2302}, {0xB0, 0x2591}, {0xBA, 0x2551}, {0xDC, 0x2584}, {0xFF, 0x00A0}};
  for (auto& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.ch) << int(c.code);
    // Code 0 shows as a blank, and the blank maps back to 20h, not to 0.
    if (c.code != 0) {
      EXPECT_EQ(UnicodeToCp437(c.ch), c.code);
    }
  }
  // Every nonzero byte must survive the round trip, so no two of those codes share a glyph.
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code);
}

TEST(Cp437Test, DecodesValidUtf8AndStepsPastIt) {
  struct Case { std::string_view text; char32_t ch; size_t next; } cases[] = {
      {"a", U'a', 1},
      {"\xC3\xA9x", U'é', 2},
      {"\xE2\x95\x94", U'╔', 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
  };
  for (auto& c : cases) {
    // pos ends just past the character: at 2 for the two-byte é, leaving the x unread.
    size_t pos = 0;
    EXPECT_EQ(DecodeUtf8(c.text, pos), c.ch) << c.text;
    EXPECT_EQ(pos, c.next) << c.text;
  }
}

TEST(Cp437Test, InvalidUtf8IsNoCharacterAndLeavesThePosition) {
  const std::string_view cases[] = {
      "\xFF",              // never part of UTF-8
      "\x80",              // a continuation byte alone
      "\xC0\xBB",          // ";" in an overlong form
      "\xE0\x80\xBB",      // the same in three bytes
      "\xC3",              // cut short at the end
      "\xC3x",             // continuation missing
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xF5\x80\x80\x80",
  };
  for (std::string_view text : cases) {
    // Each failure must leave pos at 0, where it started.
    size_t pos = 0;
    // PrintToString shows the raw bytes in the failure message.
    EXPECT_FALSE(DecodeUtf8(text, pos)) << testing::PrintToString(std::string(text));
    EXPECT_EQ(pos, 0u);
  }
}

}  // namespace
}  // namespace qvr
