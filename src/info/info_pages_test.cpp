/*
 * Drives InformationMenu and InformationPages through TestApp with scripted keys, then checks the
 * text and attribute of chosen cells, whether the screen, cursor and window come back, and the
 * printer file. A script that runs out throws KeyScriptEnded from the next key read. That leaves
 * the screen exactly as it stood when the code waited for a key, so the page tests inspect it
 * there. The last test checks the info_text tables against the frame of the page each one is drawn
 * on.
 */
#include "info/info_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/test_files.h"
#include "info/info_text.h"
#include "app/test_app.h"

namespace qvr {
namespace {

// Must match the literal written by PagePrompt, character for character.
const std::string kPrompt = "[Esc]Exits  or  Any other key to continue. . .";

// A recognisable screen under the menu, as the title screen would be.
void DrawUnderScreen(TestApp& t) {
  // Fills every cell with '%' in one attribute, so any cell that a page draws on or fails to
  // restore shows up.
  for (int row = 1; row <= 25; ++row) WriteAt(t.app.screen, std::string(80, '%'), 1, row, 0x1B);
}

// Runs the information pages until the key script runs out, leaving the screen as it was
// when the next key was wanted.
void RunUntilKeysEnd(TestApp& t) {
  DrawUnderScreen(t);
  // InformationPages only returns on Quit, so a script that never chooses it ends in this throw.
  EXPECT_THROW(InformationPages(t.app), KeyScriptEnded);
}

// Expected text starting at (column, row). Only the attribute of its first cell is checked.
struct Cell {
  int column, row;
  std::string text;
  uint8_t attr;
};

void ExpectCells(const TestApp& t, const std::vector<Cell>& cells, const std::string& what) {
  for (const Cell& c : cells) {
    EXPECT_EQ(t.Text(c.column, c.row, static_cast<int>(c.text.size())), c.text)
        << what << " at " << c.column << "," << c.row;
    EXPECT_EQ(t.Attr(c.column, c.row), c.attr) << what << " at " << c.column << "," << c.row;
  }
}

// The box spans columns 22-58 and rows 9-15, with one row per entry from row 10. The '%' cells at
// columns 21 and 59 show that nothing outside the box was touched. Entry e on row 14 carries the
// highlight attribute.
TEST(InformationMenuTest, OpensOnQuitInTheMainMenuLook) {
  TestApp t("{Esc}");  // Esc changes nothing: the highlight stays on the way out
  DrawUnderScreen(t);
  EXPECT_THROW(InformationMenu(t.app), KeyScriptEnded);
  ExpectCells(t,
              {{22, 9, "\xDA\xC4", 0x07},
               {58, 15, "\xD9", 0x07},
               {23, 10, " a", 0x0F},
               {25, 10, ") ", 0x0C},
               {27, 10, "QVR HST information ", 0x0A},
               {27, 13, "Print the order form ", 0x0A},
               {23, 14, " e) Quit to Main ", 0x70},
               {21, 12, "%", 0x1B},
               {59, 12, "%", 0x1B}},
              "menu");
}

// Enter takes the highlighted Quit entry. Up from e reaches d, and Down from e wraps round to a.
// Five Ups bring the highlight back to e. '7', 'f' and Left choose nothing, and a letter chooses
// its entry in either case. Every case must leave the page bytes unchanged and the screen stack
// empty.
TEST(InformationMenuTest, KeysChooseAndTheScreenUnderComesBack) {
  struct Case {
    const char* keys;
    char letter;
  } cases[] = {
      {"{Enter}", 'E'},       {"{Esc}{Enter}", 'E'},  {"b", 'B'},
      {"C", 'C'},             {"{Up}{Enter}", 'D'},   {"{Down}{Enter}", 'A'},
      {"{Up}{Up}{Up}{Up}{Up}{Enter}", 'E'},           {"7f{Left}{Enter}", 'E'},
      {"{Up}{Up}a", 'A'},
      {"{Burst}b{/Burst}{Enter}", 'B'},  // a burst is typed at the menu's first read
  };
  for (auto& c : cases) {
    TestApp t(c.keys);
    DrawUnderScreen(t);
    TextPage before = t.machine.page;
    EXPECT_EQ(InformationMenu(t.app), c.letter) << c.keys;
    EXPECT_EQ(t.machine.page.bytes, before.bytes) << c.keys;
    EXPECT_EQ(t.app.screen.ScreenDepth, 0) << c.keys;
  }
}

// The burst "cb" is typed at the test's own read, which takes 'c'. The waiting 'b' is dropped by
// the time the menu reads, so Enter picks Quit.
TEST(InformationMenuTest, KeysTypedAheadBeforeTheMenuAreDropped) {
  TestApp t("{Burst}cb{/Burst}{Enter}");
  EXPECT_EQ(t.machine.keyboard.ReadKey(), 'c');  // as the main menu reads it; b stays typed
  EXPECT_EQ(InformationMenu(t.app), 'E');
}

// Each script leaves by Quit. "bxxxxx" passes all five licence screens. F1 is an extended key, so
// one press ends the price page. Four Ups move from e to a. Afterwards the cursor must be back at
// 17,6 and the window must be the full page again.
TEST(InformationPagesTest, EveryPathRestoresScreenAndCursor) {
  const char* scripts[] = {
      "{Enter}",  "a{Esc}{Enter}", "ax{Enter}", "b{Esc}{Enter}", "bxxxxx{Enter}",
      "c{F1}{Enter}", "d{Esc}{Enter}", "{Up}{Up}{Up}{Up}{Enter}{Esc}e"};
  for (const char* keys : scripts) {
    TestApp t(keys);
    DrawUnderScreen(t);
    t.machine.console.GotoXY(17, 6);
    TextPage before = t.machine.page;
    InformationPages(t.app);  // a script that is not used up exactly would throw
    EXPECT_EQ(t.machine.page.bytes, before.bytes) << keys;
    EXPECT_EQ(t.machine.console.WhereX(), 17) << keys;
    EXPECT_EQ(t.machine.console.WhereY(), 6) << keys;
    EXPECT_EQ(t.machine.console.Right(), 80) << keys;
    EXPECT_EQ(t.machine.console.Top(), 1) << keys;
    EXPECT_EQ(t.app.screen.ScreenDepth, 0) << keys;
  }
}

// The frame covers the whole page, from 1,1 to 80,25. The kPlain line at row 5 shows the fixed
// attribute, and the prompt shows the title colour.
TEST(InformationPagesTest, ProductPage) {
  TestApp t("a");
  RunUntilKeysEnd(t);
  ExpectCells(t,
              {{1, 1, "\xDA\xC4", 0x07},
               {80, 25, "\xD9", 0x07},
               {2, 2, "QVR HST Communications System v3.00", 0x0F},
               {48, 2, "Release", 0x0A},
               {2, 3, "Copyright (C) 1993-1995 Basalt Ridge Software.", 0x0E},
               {2, 5, "Dedicated", 0x07},
               {2, 7, "QVR HST is shareware", 0x0A},
               {2, 11, "BBS.", 0x0A},
               {7, 11, "(See \"QVR HST price schedule\"", 0x07},
               {6, 15, "*", 0x0C},
               {75, 18, "*", 0x0C},
               {9, 16, "Technical support", 0x0F},
               {2, 20, "Please pass", 0x0E},
               {2, 23, "If you use QVR HST", 0x0A},
               {2, 24, kPrompt, 0x0E}},
              "product page");
}

// Each case stops at a different licence screen. It checks what the clears between screens keep
// (frame and title) and what they remove.
TEST(InformationPagesTest, LicenceScreensKeepTheTitleUntilTheLast) {
  struct Case {
    const char* keys;
    std::vector<Cell> cells;
  } cases[] = {
      {"b",
       {{2, 2, "QVR HST Software License Agreement", 0x0E},
        {3, 4, "This agreement covers", 0x07},
        {3, 22, "computer at a time", 0x07},
        {2, 24, kPrompt, 0x0E}}},
      // Rows 4-24 are cleared between screens; rows 22 and 23 hold nothing on screen 2.
      {"bx",
       {{2, 2, "QVR HST Software License Agreement", 0x0E},
        {3, 4, "A registered user", 0x07},
        {3, 22, std::string(77, ' '), 0x07},
        {1, 22, "\xB3", 0x07},
        {80, 22, "\xB3", 0x07},
        {2, 24, kPrompt, 0x0E}}},
      // An arrow key is one key press: two prompts passed, the third is showing.
      {"b{Up}x", {{3, 4, "DISTRIBUTION.", 0x07}}},
      // Keys typed ahead: the first goes on, the rest are dropped.
      {"b{Burst}x{Esc}y{/Burst}", {{3, 4, "A registered user", 0x07}}},
      {"bxxx",
       {{3, 4, "DISCLAIMER OF WARRANTY", 0x07},
        {2, 24, " ", 0x07},
        {3, 24, kPrompt, 0x0E},
        {2, 2, "QVR HST Software License Agreement", 0x0E}}},
      {"bxxxx",
       {{2, 2, std::string(78, ' '), 0x07},
        {1, 2, "\xB3", 0x07},
        {1, 1, "\xDA\xC4", 0x07},
        {3, 8, "Your help makes QVR HST better.", 0x07},
        {3, 14, "Basalt Ridge Software, P.O. Box 1147", 0x07},
        {2, 24, kPrompt, 0x0E}}},
  };
  for (auto& c : cases) {
    TestApp t(c.keys);
    RunUntilKeysEnd(t);
    ExpectCells(t, c.cells, c.keys);
  }
}

// {Shot} records the screen at the prompt where it comes, before the burst is typed there.
TEST(InformationPagesTest, BurstAfterAnArrowKeyIsTypedAtTheNextPrompt) {
  // x passes licence screen 1 and {Down} screen 2. At screen 3's prompt the shot is taken
  // and the burst typed: its x goes on, its Esc is dropped, and screen 4 is left showing.
  TestApp t("bx{Down}{Shot}{Burst}x{Esc}{/Burst}");
  RunUntilKeysEnd(t);
  ASSERT_EQ(t.shots.size(), 1u);
  EXPECT_EQ(TestApp::TextOf(t.shots[0], 3, 4, 13), "DISTRIBUTION.");
  EXPECT_EQ(TestApp::TextOf(t.shots[0], 2, 24, kPrompt.size()), kPrompt);
  ExpectCells(t, {{3, 4, "DISCLAIMER OF WARRANTY", 0x07}, {3, 24, kPrompt, 0x0E}}, "screen 4");
}

// ClearBox spans columns 4-77, so columns 1-3 and 78-80 keep the '%' cells of the screen
// underneath.
TEST(InformationPagesTest, PriceScheduleLeavesTheOuterColumns) {
  TestApp t("c");
  RunUntilKeysEnd(t);
  ExpectCells(t,
              {{1, 12, "%%%", 0x1B},
               {78, 12, "%%%", 0x1B},
               {4, 1, "\xDA\xC4", 0x07},
               {77, 25, "\xD9", 0x07},
               {5, 2, "QVR HST Price Schedule", 0x0F},
               {5, 4, "QVR HST registration, single user ...", 0x0A},
               {64, 4, ". ", 0x0A},
               {66, 4, "$59.00", 0x0F},
               {66, 14, "$19.00", 0x0F},
               {5, 15, "QVR Utilities with", 0x0A},
               {66, 15, "no charge", 0x0F},
               {66, 17, "$6.00", 0x0F},
               {5, 18, kSalesTaxNote, 0x0A},
               {5, 20, "Payment by check", 0x0E},
               {5, 23, "Order with", 0x0A},
               {5, 24, kPrompt, 0x0E}},
              "price schedule");
}

// The box spans columns 6-75 and rows 9-16, and column 5 stays untouched. The prompt sits on row
// 15 at column 8, inside the box.
TEST(InformationPagesTest, OrderFormPrompt) {
  TestApp t("d");
  RunUntilKeysEnd(t);
  ExpectCells(t,
              {{6, 9, "\xDA\xC4", 0x07},
               {75, 16, "\xD9", 0x07},
               {5, 12, "%", 0x1B},
               {8, 10, "Please insure that your printer is setup and ready to go!", 0x0A},
               {8, 11, "Printing the order form takes 2 pages", 0x0A},
               {8, 13, "Thank you", 0x0F},
               {8, 15, kPrompt, 0x0E}},
              "order form page");
}

// Each test gets its own temporary directory. The printer output is named by a path in that
// directory.
class PrinterFileTest : public ::testing::Test {
 protected:
  TempDir temp_;
  std::string dir_ = temp_.path;
};

// Esc at the order page returns before PrintOrderForm, so no file is created. The menu then opens
// on Quit, and Enter ends the run.
TEST_F(PrinterFileTest, EscAtThePrinterPromptPrintsNothing) {
  Machine machine(true, dir_ + "/form.prn");
  App app(machine);
  std::string error;
  machine.keyboard.SetSource(ScriptKeys::Parse("d{Esc}{Enter}", error));
  InformationPages(app);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/form.prn"));
}

// {Down} is one extended key press, so it counts as "any other key" and the form is printed. Enter
// on the menu afterwards quits.
TEST_F(PrinterFileTest, AnyOtherKeyPrintsAndReturnsToTheMenu) {
  Machine machine(true, dir_ + "/form.prn");
  App app(machine);
  std::string error;
  machine.keyboard.SetSource(ScriptKeys::Parse("d{Down}{Enter}", error));
  InformationPages(app);
  EXPECT_GT(std::filesystem::file_size(dir_ + "/form.prn"), 3000u);
}

// The directory does not exist, so writing the form fails, and the RunError is not caught anywhere
// inside InformationPages.
TEST_F(PrinterFileTest, PrinterThatCannotBeWrittenIsTheRunTimeErrorReport) {
  Machine machine(true, dir_ + "/no such dir/form.prn");
  App app(machine);
  std::string error;
  machine.keyboard.SetSource(ScriptKeys::Parse("dx{Enter}", error));
  EXPECT_THROW(InformationPages(app), RunError);
}

// Every page text stays inside the frame (and off the prompt row) of the page it is on.
TEST(InformationTextTest, TextsStayInsideTheirFrames) {
  // The bounds of each case are the page's frame interior above the prompt row. Licence screens
  // start at column 3, and screen 5 may use row 2 because its title is cleared.
  struct Case {
    const char* page;
    std::span<const PageText> texts;
    int left, right, top, bottom;
  } cases[] = {
      {"product", ProductPage(), 2, 79, 2, 23},
      {"licence title", std::span(&LicenceTitle(), 1), 2, 79, 2, 2},
      {"licence 1", LicenceScreen(1), 3, 79, 4, 23},
      {"licence 2", LicenceScreen(2), 3, 79, 4, 23},
      {"licence 3", LicenceScreen(3), 3, 79, 4, 23},
      {"licence 4", LicenceScreen(4), 3, 79, 4, 23},
      {"licence 5", LicenceScreen(5), 3, 79, 2, 23},
      {"price schedule", PriceSchedulePage(), 5, 76, 2, 23},
      {"order form", OrderPage(), 7, 74, 10, 14},
  };
  for (auto& c : cases) {
    for (const PageText& text : c.texts) {
      // Example: a 5-character text at column 2 ends at column 2 + 5 - 1 = 6.
      int last_column = text.column + static_cast<int>(std::string(text.text).size()) - 1;
      EXPECT_GE(text.column, c.left) << c.page << ": " << text.text;
      EXPECT_LE(last_column, c.right) << c.page << ": " << text.text;
      EXPECT_GE(text.row, c.top) << c.page << ": " << text.text;
      EXPECT_LE(text.row, c.bottom) << c.page << ": " << text.text;
    }
  }
  // The 59-character limit keeps each description two cells inside the 61 cells that
  // ShowPriceSchedule fills from column 5.
  for (const PriceItem& item : PriceItems())
    EXPECT_LE(std::string(item.description).size(), 59u) << item.description;
}

}  // namespace
}  // namespace qvr
