/*
 * Asks the opening install questions and leaves the outcome in app.install. InstallDir is set to a
 * path ending in a backslash, or left untouched when the user declines or quits. InstallQuestions
 * first asks whether to install at all and then whether to carry settings over. The transfer
 * branch asks where the old installation lies, reads its settings blocks and sets TransferMode.
 * The plain branch asks for a directory until it is confirmed or given up.
 */
#include "install/install_questions.h"

#include "install/ask_path.h"
#include "settings/settings_blocks.h"

namespace qvr {

namespace {

uint8_t ReadUpperKey(App& app) {
  uint8_t key = app.machine.keyboard.ReadKey();
  // Only a to z are shifted: 'n' (110) becomes 'N' (78), and any other key passes as read.
  return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 32) : key;
}

// A path that names no drive letter has its first colon anywhere but second, or none.
bool HasDriveLetter(const std::string& path) { return path.find(':') == 1; }

void EndInBackslash(std::string& path) {
  // An empty path becomes "\", "C:\QVR" becomes "C:\QVR\", and "C:\" stays as it is.
  if (path.empty() || path.back() != '\\') path += '\\';
}

bool AskInstallAtAll(App& app) {
  Console& console = app.machine.console;
  console.TextColor(app.screen.TitleColor);
  console.TextBackground(0);
  ClearBox(app.screen, true, kInstallLeft - 1, kInstallTop - 1, kInstallRight + 1,
           kInstallBottom + 1);
  console.Window(kInstallLeft, kInstallTop, kInstallRight, kInstallBottom);
  console.ClrScr();
  WriteAt(app.screen, "Install QVR HST (Y/n) ", 4, 7, app.screen.NormalColor);
  // Window column 24 is screen column 26, right after the 22-character prompt that starts at
  // column 4.
  console.GotoXY(24, 1);
  console.ClrEol();
  // Any key but N, Enter included, means yes.
  return ReadUpperKey(app) != 'N';
}

bool AskTransfer(App& app) {
  Screen& screen = app.screen;
  WriteAt(screen, "This option will retrieve your default settings from a previously", 4, 7,
          screen.NormalColor);
  WriteAt(screen, "configured version of QVR HST (and QVRFER) and apply the defaults", 4, 8,
          screen.NormalColor);
  WriteAt(screen, "to the new version.", 4, 9, screen.NormalColor);
  WriteAt(screen, " Do you wish to proceed with this option (Y/n) ", 23, 9, screen.TitleColor);
  app.machine.console.GotoXY(68, 3);
  return ReadUpperKey(app) != 'N';
}

// The proposed path and its question; returns the key, upper-cased.
uint8_t ConfirmPath(App& app, const std::string& path) {
  Screen& screen = app.screen;
  const int length = static_cast<int>(path.size());
  WriteAt(screen, "Install QVR HST on ", 4, 10, screen.TitleColor);
  WriteAt(screen, path.substr(0, path.size() - 1), 23, 10, screen.HighColor);
  // With "C:\QVR\" (7 characters), the path shows as "C:\QVR" in columns 23-28, and the question
  // starts at 29 = 7 + 22.
  WriteAt(screen, " (Y/n or Q=Quit) ", length + 22, 10, screen.TitleColor);
  // With a long path this lies outside the window: the move is ignored and the row is
  // cleared wherever the cursor stands.
  app.machine.console.GotoXY(length + 38, 4);
  app.machine.console.ClrEol();
  uint8_t key = ReadUpperKey(app);
  SetCursor(screen, false);
  return key;
}

void AskPlainPath(App& app) {
  std::string& answer = app.screen.InputBuffer;
  for (;;) {
    AskPath(app, false);
    // A path without a drive letter falls back to StartDir instead of being asked for again.
    if (!HasDriveLetter(answer)) answer = app.install.StartDir;
    EndInBackslash(answer);
    uint8_t key = ConfirmPath(app, answer);
    // N asks again from a cleared window, and Q returns with InstallDir untouched.
    if (key == 'N') continue;
    if (key == 'Q') return;
    app.machine.console.WriteLn("Y");
    app.install.InstallDir = answer;
    app.machine.console.GotoXY(1, 5);
    return;
  }
}

void AskOldPath(App& app) {
  std::string& answer = app.screen.InputBuffer;
  AskPath(app, true);
  // Without a drive letter, InstallDir stays untouched and TransferMode stays false.
  if (!HasDriveLetter(answer)) return;
  EndInBackslash(answer);
  // The old directory becomes the install directory, so the new files go there and the settings
  // read here are written back into them.
  app.install.InstallDir = answer;
  ReadSettingsBlocks(app, app.install.InstallDir);
  app.install.TransferMode = true;
  app.machine.console.GotoXY(1, 4);
}

}  // namespace

void InstallQuestions(App& app) {
  if (!AskInstallAtAll(app)) return;
  if (AskTransfer(app)) {
    AskOldPath(app);
  } else {
    AskPlainPath(app);
  }
}

}  // namespace qvr
