#include "install/ask_path.h"

#include <gtest/gtest.h>

#include "app/test_app.h"

namespace qvr {
namespace {

class AskPathTest : public ::testing::Test {
 protected:
  // As the install questions leave the console: the install window, yellow on black.
  void Ask(const std::string& keys, bool old) {
    t.SetKeys(keys);
    SetCursor(t.app.screen, false);  // hidden, as everywhere but in the input field
    t.app.install.StartDir = "C:\\COMM\\";
    t.machine.console.TextColor(t.app.screen.TitleColor);
    t.machine.console.TextBackground(0);
    t.machine.console.Window(kInstallLeft, kInstallTop, kInstallRight, kInstallBottom);
    t.machine.console.WriteLn("old text in the window");
    AskPath(t.app, old);
  }
  // Text and attribute of the pieces of a row, as (column, text, attribute).
  struct Piece {
    int column;
    std::string text;
    uint8_t attr;
  };
  void ExpectPieces(int row, const std::vector<Piece>& pieces) {
    for (const Piece& p : pieces) {
      EXPECT_EQ(t.Text(p.column, row, static_cast<int>(p.text.size())), p.text) << "row " << row;
      for (int col = p.column; col < p.column + static_cast<int>(p.text.size()); ++col)
        EXPECT_EQ(t.Attr(col, row), p.attr) << "column " << col << ", row " << row;
    }
  }

  TestApp t;
};

TEST_F(AskPathTest, HintLinesSayWhatEnterGivesAndWhichPathIsWanted) {
  struct Case {
    bool old;
    std::string wanted;
  } cases[] = {{false, "where QVR HST is to be installed:"}, {true, "the OLD version of QVR HST:"}};
  for (const Case& c : cases) {
    Ask("x{Enter}", c.old);
    ExpectPieces(7, {{4, "Pressing ", 0x0A},
                     {13, "[", 0x0C},
                     {14, "Enter \x11\xC4\xD9", 0x0F},
                     {23, "]", 0x0C},
                     {24, " is the same as typing ", 0x0A},
                     {47, "C:\\COMM", 0x0F}});
    EXPECT_EQ(t.Attr(54, 7), 0x0E);  // the blank behind the path is the cleared window's
    ExpectPieces(8, {{4, "Please enter the full drive:\\path to ", 0x0E}, {41, c.wanted, 0x0E}});
    ExpectPieces(9, {{4, "(ie C:\\COMM\\BIN ) ?", 0x0F}, {24, "X", 0x0E}});
    EXPECT_EQ(t.Attr(23, 9), 0x0E);  // the row is cleared from column 23 before the field
    EXPECT_EQ(t.Text(3, 10, 22), std::string(22, ' ')) << "the window was cleared";
  }
}

TEST_F(AskPathTest, TheAnswerIsTypedAtColumn24UpperCased) {
  Ask("{Shot}c:\\qvr\\bin{Enter}", false);
  // The cursor shows from the first key on, at the start of the field.
  ASSERT_EQ(t.shots.size(), 1u);
  EXPECT_TRUE(t.shots[0].CursorVisible());
  EXPECT_EQ(t.shots[0].cursor_col, 24);
  EXPECT_EQ(t.shots[0].cursor_row, 9);
  EXPECT_EQ(t.app.screen.InputBuffer, "C:\\QVR\\BIN");
  EXPECT_EQ(t.Text(24, 9, 11), "C:\\QVR\\BIN ");
  // Afterwards light grey in the install window again, the cursor hidden at its corner.
  EXPECT_EQ(t.machine.console.Attr(), 0x07);
  EXPECT_EQ(t.machine.console.Left(), kInstallLeft);
  EXPECT_EQ(t.machine.console.Bottom(), kInstallBottom);
  EXPECT_FALSE(t.machine.page.CursorVisible());
}

TEST_F(AskPathTest, EnterAloneGivesTheStartDirectoryWithItsBackslash) {
  Ask("{Enter}", true);
  EXPECT_EQ(t.app.screen.InputBuffer, "C:\\COMM\\");
  Ask("a{Backspace}{Enter}", false);  // typed and taken back is empty too
  EXPECT_EQ(t.app.screen.InputBuffer, "C:\\COMM\\");
}

}  // namespace
}  // namespace qvr
