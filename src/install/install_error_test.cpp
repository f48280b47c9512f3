/*
 * Tests both ends of the install error screen on a page filled with '#' in attribute 1Bh, so that
 * cleared cells show as blanks. The pausing cases check the cleared rows, the text and attributes
 * of rows 7 and 8, the emptied InputBuffer and a 2000 ms virtual pause. The halting case checks
 * that the pushed page, the full window and a visible cursor come back, and that the exit carries
 * code 1 and the reason.
 */
#include "install/install_error.h"

#include <gtest/gtest.h>

#include "app/test_app.h"
#include "platform/run_error.h"

namespace qvr {
namespace {

const std::string kThanks = "Thank you for choosing QVR HST from Basalt Ridge Software.";

// Fills the page with a pattern so that cleared and untouched cells can be told apart.
void FillPage(TestApp& t) {
  for (int row = 1; row <= TextPage::kRows; ++row)
    WriteAt(t.app.screen, std::string(80, '#'), 1, row, 0x1B);
}

TEST(ShowInstallErrorTest, PausingPathWritesKindTextCodeAndNote) {
  struct Case {
    uint8_t kind, code;
    std::string line;
  } cases[] = {
      {2, 99, "Sorry, got a problem somewhere... Please contact Basalt Ridge Software. (99)"},
      {3, 5, "Sorry, cannot find QUIVER_R.HST master file! (5)"},
      {2, 7, "Sorry, got a problem somewhere... Please contact Basalt Ridge Software. (7)"},
      {0, 1, "Sorry,  (1)"},
  };
  // A fresh TestApp for each case keeps the virtual clock at the single 2000 ms pause.
  for (auto& c : cases) {
    TestApp t;
    FillPage(t);
    t.app.screen.InputBuffer = "C:\\QVR";
    ShowInstallError(t.app, c.kind, c.code, kGoOn);
    EXPECT_EQ(t.Text(1, 4, 80), std::string(80, '#'));  // above the error window
    EXPECT_EQ(t.Text(1, 5, 80), std::string(80, ' '));
    EXPECT_EQ(t.Text(1, 6, 80), std::string(80, ' '));
    // Column 1 is blank from the full-width clear; the message starts at column 2.
    EXPECT_EQ(t.Text(1, 7, 1), " ");
    EXPECT_EQ(t.Text(2, 7, c.line.size() + 1), c.line + " ") << c.line;
    EXPECT_EQ(t.Attr(2, 7), 0x0F);
    EXPECT_EQ(t.Text(2, 8, kThanks.size() + 1), kThanks + " ");
    EXPECT_EQ(t.Attr(2, 8), 0x0E);
    EXPECT_EQ(t.Text(1, 25, 80), std::string(80, ' '));
    // Column 80 of row 25 lies outside the 2-79 message window but has the high colour from the
    // full-width clear.
    EXPECT_EQ(t.Attr(80, 25), 0x0F);
    EXPECT_EQ(t.app.screen.InputBuffer, "");
    EXPECT_EQ(t.machine.clock.VirtualMs(), 2000);
  }
}

TEST(ShowInstallErrorTest, HaltingPathRestoresWorkScreenAndEndsWithCodeOne) {
  TestApp t;
  FillPage(t);
  PushScreen(t.app.screen, t.app.shell.WorkScreen);
  // A copy of the page as pushed, to compare with what PopScreen brings back.
  TextPage saved = t.machine.page;
  WriteAt(t.app.screen, "install window", 3, 7, 0x0A);
  SetCursor(t.app.screen, false);
  std::string message;
  try {
    ShowInstallError(t.app, 2, 3, kHalt, "QUIVER_R.HST lists 11 members");
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
    message = exit.message;
  }
  // If no ProgramExit is thrown, message stays empty and this check fails.
  EXPECT_EQ(message, "Install error 3: QUIVER_R.HST lists 11 members");
  EXPECT_EQ(t.machine.page.bytes, saved.bytes);
  // After the pop, no saved work screen is left behind.
  EXPECT_EQ(t.app.shell.WorkScreen, nullptr);
  EXPECT_EQ(t.machine.console.Left(), 1);
  EXPECT_EQ(t.machine.console.Bottom(), 25);
  EXPECT_EQ(t.machine.console.WhereX(), 1);
  EXPECT_EQ(t.machine.console.WhereY(), 24);
  EXPECT_TRUE(t.machine.page.CursorVisible());
  EXPECT_EQ(t.machine.clock.VirtualMs(), 0);  // no pause before the end
}

}  // namespace
}  // namespace qvr
