/*
 * Runs the installer's top level. InitShell sets the window, display scheme and cursor and takes
 * an optional menu letter from the first argument. RunInstaller saves the screen found at start,
 * then loops: it shows the title screen and menu whenever no choice is pending, calls the action
 * for A, B or C, and stops on D. ExitSequence then restores the saved screen and writes the exit
 * banner in rows 21 to 24. DosScreen is pushed in RunInstaller and popped only in ExitSequence, so
 * the two must run in that order.
 */
#include "shell/shell.h"

#include <array>

#include "platform/ascii.h"
#include "screen/menu.h"

namespace qvr {
namespace {

constexpr int kEntries = 4;
// Entry 1 maps to 'A' and entry 4 to 'D' through MainMenu's arithmetic, so the order here is the
// order of the letters.
const std::array<const char*, kEntries> kEntryTexts = {
    "Install QVR HST and QVRfer", "Build QVR HST Drive Table", "QVR HST License / Order Info",
    "Quit to DOS"};

void DrawTitleScreen(App& app) {
  Screen& screen = app.screen;
  app.machine.console.SetAttr(0x07);
  ClearBox(screen, true, 1, 1, 80, 25);
  WriteAt(screen,
          RepeatChar(' ', 10) + "QVR HST Communications System v3.00 - Installation Utility", 2,
          2, screen.TitleColor);
  WriteAt(screen, "Copyright (C) 1993-1995 Basalt Ridge Software.  All Rights Reserved.", 2, 3,
          screen.TitleColor);
  WriteAt(screen,
          "Support: CompuServe 76543,210  Basalt Ridge BBS (503) 555-0147 / 555-0148", 2, 4,
          screen.TitleColor);
  // In the colour scheme this mark takes the accent colour; on the monochrome display it is plain
  // 0x07.
  WriteAt(screen, "oo", 78, 24, screen.AccentColor);
}

}  // namespace

void DetectDisplay(App& app) {
  Screen& screen = app.screen;
  // The colour-display cursor shapes, replaced below for the monochrome display.
  screen.CursorShapeOn = 0x0607;
  screen.CursorShapeOff = 0x0820;
  // BIOS video mode 7 is the monochrome text mode. Its text memory is at segment B000 rather than
  // B800, and every colour collapses to 0x07 except the highlight, 0x0F.
  if (app.machine.page.video_mode == 7) {
    screen.ScreenBase = 0xB0000000;
    screen.TitleColor = 0x07;
    screen.NormalColor = 0x07;
    screen.HighColor = 0x0F;
    screen.AccentColor = 0x07;
    screen.CursorShapeOn = 0x0B0C;
    screen.CursorShapeOff = 0x0E20;
  } else {
    screen.ScreenBase = 0xB8000000;
  }
}

void InitShell(App& app, const std::vector<std::string>& arguments) {
  // The full text page, so every later coordinate is absolute.
  app.machine.console.Window(1, 1, TextPage::kCols, TextPage::kRows);
  DetectDisplay(app);
  SetCursor(app.screen, false);
  app.shell.NulPad = RepeatChar('\0', 70);
  app.shell.QuitRequested = false;
  app.shell.MenuChoice = 0;
  // Only the first character of the first argument counts, uppercased. Any letter outside A to D
  // leaves MenuChoice 0, so the menu is shown.
  if (!arguments.empty() && !arguments[0].empty()) {
    char letter = UpperAscii(arguments[0][0]);
    if (letter >= 'A' && letter <= 'D') app.shell.MenuChoice = letter;
  }
}

char MainMenu(App& app) {
  DrawTitleScreen(app);
  // The title screen is saved before the menu box is drawn, so PopScreen takes the box away again.
  PushScreen(app.screen, app.shell.WorkScreen);
  app.machine.console.SetAttr(0x07);
  ClearBox(app.screen, true, 22, 9, 58, 14);
  int chosen = ChooseMenuEntry(app.screen, kEntryTexts);
  PopScreen(app.screen, app.shell.WorkScreen);
  // ChooseMenuEntry gives entries from 1, so entry 4 gives 'A' + 3 = 'D'.
  return static_cast<char>('A' + chosen - 1);
}

void ExitSequence(App& app) {
  Screen& screen = app.screen;
  Console& console = app.machine.console;
  PopScreen(screen, app.shell.DosScreen);
  // A TitleColor of 0x0E marks the colour scheme, and the banner colours are chosen from it. Any
  // other scheme uses plain 0x07 for both.
  if (screen.TitleColor == 0x0E) {
    screen.TitleColor = 0x17;
    screen.HighColor = 0x47;
  } else {
    screen.TitleColor = 0x07;
    screen.HighColor = 0x07;
  }
  // Clears rows 20 to 25 through a temporary window, then restores the full window before writing
  // the banner.
  console.Window(1, 20, 80, 25);
  console.ClrScr();
  console.Window(1, 1, 80, 25);
  WriteAt(screen, "\xBA", 1, 21, 0x07);
  WriteAt(screen, "\xB0\xB0\xB0", 2, 21, screen.TitleColor);
  WriteAt(screen, "\xDC\xDC\xDC", 5, 21, screen.HighColor);
  WriteAt(screen, "\xBA", 1, 22, 0x07);
  WriteAt(screen, RepeatChar('\xDC', 6), 2, 22, screen.HighColor);
  WriteAt(screen, "\xBA QVRINST v1.10  Copyright (C) 1993-1995 Basalt Ridge Software", 1, 23,
          0x07);
  WriteAt(screen, "\xBA Thank you for choosing QVR HST.  Happy calling!", 1, 24, 0x07);
  // The cursor is left visible on row 24 for the caller's prompt.
  console.GotoXY(1, 24);
  SetCursor(screen, true);
}

int RunInstaller(App& app, const std::vector<std::string>& arguments, const MenuActions& actions) {
  InitShell(app, arguments);
  // The screen found at start is pushed here and popped only in ExitSequence.
  PushScreen(app.screen, app.shell.DosScreen);
  while (!app.shell.QuitRequested) {
    app.shell.QuitRequested = false;
    // A letter from the command line skips the menu on the first pass only, because MenuChoice is
    // reset after each dispatch.
    if (app.shell.MenuChoice == 0) app.shell.MenuChoice = MainMenu(app);
    // Any value other than A to D does nothing and the menu is shown again.
    switch (app.shell.MenuChoice) {
      case 'A': actions.InstallPackage(app); break;
      case 'B': actions.BuildDriveTable(app); break;
      case 'C': actions.InformationPages(app); break;
      case 'D': app.shell.QuitRequested = true; break;
    }
    app.shell.MenuChoice = 0;
  }
  ExitSequence(app);
  return 0;
}

}  // namespace qvr
