/*
 * Checks InputText on a case table: escapes for control, 7Fh and high bytes, and a cut to 57
 * characters plus "..." past 60.
 */
#include "tool/input_text.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(InputTextTest, EscapesWhatATerminalWouldActOnAndCutsLongText) {
  const std::string sixty(60, 'a');
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"QVRHST.EXE", "QVRHST.EXE"},
      {"a\nb", "a\\x0Ab"},
      {"\x1b[31mRED", "\\x1B[31mRED"},
      {std::string("N\0L", 3), "N\\x00L"},
      {"\x7f\x80\xff", "\\x7F\\x80\\xFF"},
      {"caf\xc3\xa9", "caf\\xC3\\xA9"},
      {sixty, sixty},
      {sixty + "b", std::string(57, 'a') + "..."},
      {std::string(10'000'000, 'x'), std::string(57, 'x') + "..."},
      // the cut never splits an escape
      {std::string(55, 'a') + "\x1b\x1b" + "zzzz", std::string(55, 'a') + "..."},
      {std::string(52, 'a') + "\x1b\x1b", std::string(52, 'a') + "\\x1B\\x1B"},
  };
  // In the last cases, 55 letters and two escapes pass 60 and are cut back to 55 letters, while 52
  // letters and two escapes make exactly 60 and stay whole.
  for (const Case& c : cases) EXPECT_EQ(InputText(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace qvr
