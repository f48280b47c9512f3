#pragma once
#include <string>
#include <vector>

#include "app/app.h"

namespace qvr {

/// The dialogues that the main menu's entries A, B and C start.
struct MenuActions {
  void (*InstallPackage)(App&);
  void (*BuildDriveTable)(App&);
  void (*InformationPages)(App&);
};

/// Sets the colour scheme, cursor shapes and ScreenBase for the display in use.
void DetectDisplay(App& app);
/// Start-up after the console is set up: display, hidden cursor, NulPad, command-line letter.
void InitShell(App& app, const std::vector<std::string>& arguments);
/// Shows the title screen and the main menu; returns the chosen letter "A" to "D".
char MainMenu(App& app);
/// Restores the screen found at start and writes the exit banner.
void ExitSequence(App& app);
/// The installer from start-up to the exit banner; returns the exit code.
int RunInstaller(App& app, const std::vector<std::string>& arguments, const MenuActions& actions);

}  // namespace qvr
