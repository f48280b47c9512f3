/*
 * Draws the three hint rows of the path prompt at fixed screen positions, then reads the answer
 * into the screen's InputBuffer at column 24, row 9. An empty answer becomes StartDir, trailing
 * backslash included.
 */
#include "install/ask_path.h"

namespace qvr {

namespace {

// "Enter" with a return-key arrow drawn from a triangle, a line and a corner.
constexpr const char* kEnterLabel = "Enter \x11\xC4\xD9";
constexpr int kFieldColumn = 24;
constexpr int kFieldRow = 9;
constexpr int kFieldLength = 36;
constexpr int kAnswerColor = 7;  // light grey whatever the colour scheme

void DrawPathHint(App& app, bool old) {
  Screen& screen = app.screen;
  const std::string& start_dir = app.install.StartDir;
  WriteAt(screen, "Pressing ", 4, 7, screen.NormalColor);
  WriteAt(screen, "[", 13, 7, screen.AccentColor);
  WriteAt(screen, kEnterLabel, 14, 7, screen.HighColor);
  WriteAt(screen, "]", 23, 7, screen.AccentColor);
  WriteAt(screen, " is the same as typing ", 24, 7, screen.NormalColor);
  // Drops StartDir's last character, the backslash: "C:\COMM\" is shown as "C:\COMM".
  WriteAt(screen, start_dir.substr(0, start_dir.size() - 1), 47, 7, screen.HighColor);
  WriteAt(screen, "Please enter the full drive:\\path to ", 4, 8, screen.TitleColor);
  WriteAt(screen, old ? "the OLD version of QVR HST:" : "where QVR HST is to be installed:", 41,
          8, screen.TitleColor);
  WriteAt(screen, "(ie C:\\COMM\\BIN ) ? ", 4, 9, screen.HighColor);
}

}  // namespace

void AskPath(App& app, bool old) {
  Console& console = app.machine.console;
  console.ClrScr();
  DrawPathHint(app, old);
  // Window-relative: with the install window at (3, 7), this is column 23 of row 9, so the row is
  // cleared from just before the field.
  console.GotoXY(21, 3);
  console.ClrEol();
  std::string& answer = app.screen.InputBuffer;
  // Cleared first, so that Enter alone leaves it empty.
  answer.clear();
  InputLine(app.screen, kFieldColumn, kFieldRow, kFieldLength);
  console.TextColor(kAnswerColor);
  console.Window(kInstallLeft, kInstallTop, kInstallRight, kInstallBottom);
  if (answer.empty()) answer = app.install.StartDir;
}

}  // namespace qvr
