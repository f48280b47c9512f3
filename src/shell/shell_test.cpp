/*
 * Tests the installer shell with fake menu actions that record their letters in a shared string.
 * Key scripts drive the menu, and screen cells are checked in both colour and monochrome. When a
 * script runs out while the menu still waits, KeyScriptEnded is caught and a '.' is appended, so
 * each case's expected string shows both the actions called and whether the run reached its end.
 */
#include "shell/shell.h"

#include <gtest/gtest.h>

#include "app/test_app.h"

namespace qvr {
namespace {

// Shared by the fakes, which cannot take state through their App& signature. It is cleared at the
// start of each run.
std::string calls;
void FakeInstall(App&) { calls += 'A'; }
void FakeDriveTable(App&) { calls += 'B'; }
void FakeInformation(App&) { calls += 'C'; }
const MenuActions kFakes{FakeInstall, FakeDriveTable, FakeInformation};

struct RunCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string keys;
  std::string calls;
};

// Runs the installer to its end (or the end of the key script) and gives the entries called.
std::string RunWithFakes(TestApp& t, const std::vector<std::string>& arguments) {
  calls.clear();
  try {
    EXPECT_EQ(RunInstaller(t.app, arguments, kFakes), 0);
  } catch (const KeyScriptEnded&) {
    // The dot records that the run stopped at a menu waiting for keys, not at the exit banner.
    calls += '.';
  }
  return calls;
}

TEST(RunInstallerTest, CommandLineLetterAndMenuKeysDispatch) {
  RunCase cases[] = {
      {"d quits at once", {"d"}, "", ""},
      {"b runs B first, then the menu", {"b"}, "{Enter}", "B"},
      {"only the first character counts", {"cx"}, "{Enter}", "C"},
      {"unknown letter shows the menu", {"x"}, "", "."},
      {"a slash shows the menu", {"/x"}, "", "."},
      {"no argument shows the menu", {}, "", "."},
      {"Enter quits at once", {}, "{Enter}", ""},
      {"letters choose at once", {}, "aBc{Enter}", "ABC"},
      {"down wraps from quit to install", {}, "{Down}{Enter}{Enter}", "A"},
      {"up from quit reaches C", {}, "{Up}{Enter}{Enter}", "C"},
      {"up wraps from install to quit", {}, "{Down}{Up}{Enter}", ""},
      {"Esc and digits do nothing", {}, "{Esc}5{Up}{Enter}{Enter}", "C"},
      {"keys typed ahead are lost to the next menu", {}, "{Burst}ab{/Burst}{Enter}", "A"},
  };
  for (auto& c : cases) {
    TestApp t(c.keys);
    EXPECT_EQ(RunWithFakes(t, c.arguments), c.calls) << c.name;
  }
}

// banner_title and banner_high are the colours ExitSequence picks for each scheme.
struct MenuLook {
  bool mono;
  uint8_t title, normal, accent, high, banner_title, banner_high;
};

TEST(MainMenuTest, TitleScreenAndMenuCellsInBothDisplays) {
  for (MenuLook look : {MenuLook{false, 0x0E, 0x0A, 0x0C, 0x0F, 0x17, 0x47},
                        MenuLook{true, 0x07, 0x07, 0x07, 0x0F, 0x07, 0x07}}) {
    // {Shot} fixes the page as it is when the menu reads the key after {Up}.
    TestApp t("{Up}{Shot}", look.mono);
    RunWithFakes(t, {});
    // The shot is taken when the menu reads its second key: highlight on entry 3.
    EXPECT_EQ(t.Text(1, 1, 2), "\xDA\xC4");
    EXPECT_EQ(t.Text(80, 25, 1), "\xD9");
    EXPECT_EQ(t.Attr(1, 1), 0x07);
    EXPECT_EQ(t.Text(2, 2, 10), std::string(10, ' '));
    EXPECT_NE(t.Text(12, 2, 7).find("QVR HST"), std::string::npos);
    EXPECT_EQ(t.Attr(12, 2), look.title);
    EXPECT_EQ(t.Text(78, 24, 2), "oo");
    EXPECT_EQ(t.Attr(78, 24), look.accent);
    EXPECT_EQ(t.Text(22, 9, 1), "\xDA");
    EXPECT_EQ(t.Text(58, 14, 1), "\xD9");
    const char* texts[] = {"Install QVR HST and QVRfer", "Build QVR HST Drive Table",
                           "QVR HST License / Order Info", "Quit to DOS"};
    for (int entry = 1; entry <= 4; ++entry) {
      // Entries are on rows 10 to 13, inside the box whose corners are at rows 9 and 14.
      int row = 9 + entry;
      std::string text = texts[entry - 1];
      std::string letter(1, static_cast<char>('a' + entry - 1));
      EXPECT_EQ(t.Text(23, row, 5 + static_cast<int>(text.size())), " " + letter + ") " + text + " ");
      if (entry == 3) {
        // The highlight covers the letter, the text and one trailing space, and stops at the next
        // column.
        for (int col = 23; col <= 27 + static_cast<int>(text.size()); ++col)
          EXPECT_EQ(t.Attr(col, row), 0x70) << col;
        EXPECT_EQ(t.Attr(28 + static_cast<int>(text.size()), row), 0x07);
        continue;
      }
      // Unhighlighted entries use the highlight colour for the space and letter, the accent for
      // the bracket, and normal for the text.
      EXPECT_EQ(t.Attr(23, row), look.high) << entry;
      EXPECT_EQ(t.Attr(24, row), look.high) << entry;
      EXPECT_EQ(t.Attr(25, row), look.accent) << entry;
      EXPECT_EQ(t.Attr(27, row), look.normal) << entry;
    }
  }
}

TEST(ExitSequenceTest, RestoresStartScreenAndWritesBanner) {
  for (MenuLook look : {MenuLook{false, 0x0E, 0x0A, 0x0C, 0x0F, 0x17, 0x47},
                        MenuLook{true, 0x07, 0x07, 0x07, 0x0F, 0x07, 0x07}}) {
    TestApp t("{Enter}", look.mono);
    WriteAt(t.app.screen, "left by the user", 1, 1, 0x1F);
    WriteAt(t.app.screen, "cleared", 1, 20, 0x1F);
    RunWithFakes(t, {});
    // Row 1 survives because the screen found at start is restored before the banner is written.
    EXPECT_EQ(t.Text(1, 1, 16), "left by the user");
    // Row 20 falls inside the cleared window, so its text is gone.
    EXPECT_EQ(t.Text(1, 20, 7), "       ");
    EXPECT_EQ(t.Text(1, 21, 7), "\xBA\xB0\xB0\xB0\xDC\xDC\xDC");
    EXPECT_EQ(t.Attr(1, 21), 0x07);
    EXPECT_EQ(t.Attr(2, 21), look.banner_title);
    EXPECT_EQ(t.Attr(5, 21), look.banner_high);
    EXPECT_EQ(t.Text(1, 22, 8), "\xBA\xDC\xDC\xDC\xDC\xDC\xDC ");
    EXPECT_EQ(t.Attr(7, 22), look.banner_high);
    EXPECT_EQ(t.Text(1, 23, 8), "\xBA QVRINS");
    EXPECT_NE(t.machine.page.RowText(23).find("v1.10"), std::string::npos);
    EXPECT_EQ(t.Text(1, 24, 2), "\xBA ");
    EXPECT_EQ(t.Attr(3, 24), 0x07);
    EXPECT_EQ(t.machine.page.cursor_col, 1);
    EXPECT_EQ(t.machine.page.cursor_row, 24);
    EXPECT_TRUE(t.machine.page.CursorVisible());
    // Depth 0 shows that every PushScreen during the run was matched by a PopScreen.
    EXPECT_EQ(t.app.screen.ScreenDepth, 0);
  }
}

}  // namespace
}  // namespace qvr
