/*
 * Shows the install error screen over rows 5-25. It then either pauses two seconds, or brings back
 * the saved work screen and throws ProgramExit with code 1.
 */
#include "install/install_error.h"

namespace qvr {

namespace {

constexpr int kNoteColor = 14;  // yellow whatever the colour scheme

const char* KindText(uint8_t kind) {
  switch (kind) {
    case 2: return "got a problem somewhere... Please contact Basalt Ridge Software.";
    case 3: return "cannot find QUIVER_R.HST master file!";
    // Any other kind shows no text, which leaves "Sorry,  (code)" with two blanks.
    default: return "";
  }
}

}  // namespace

void ShowInstallError(App& app, uint8_t kind, uint8_t code, InstallErrorEnd end,
                      const std::string& reason) {
  app.screen.InputBuffer.clear();
  Console& console = app.machine.console;
  console.TextColor(app.screen.HighColor);
  console.TextBackground(0);
  // Clears rows 5-25 across all 80 columns and then writes within columns 2-79. The two empty
  // lines put the message on row 7.
  console.Window(1, 5, 80, 25);
  console.ClrScr();
  console.Window(2, 5, 79, 25);
  console.WriteLn();
  console.WriteLn();
  console.Write("Sorry, ");
  console.Write(KindText(kind));
  console.WriteLn(" (" + std::to_string(code) + ")");
  console.TextColor(kNoteColor);
  console.Write("Thank you for choosing QVR HST from Basalt Ridge Software.");
  if (end == kHalt) {
    PopScreen(app.screen, app.shell.WorkScreen);
    console.Window(1, 1, TextPage::kCols, TextPage::kRows);
    console.GotoXY(1, 24);
    SetCursor(app.screen, true);
    // Nothing after the throw runs, so the halting path has no pause.
    throw ProgramExit{1, "Install error " + std::to_string(code) + ": " + reason};
  }
  app.machine.clock.Pause(2000);
}

}  // namespace qvr
