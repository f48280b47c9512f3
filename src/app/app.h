#pragma once
#include <string>

#include "platform/machine.h"
#include "formats/settings_record.h"
#include "screen/screen.h"

namespace qvr {

/// The installer shell's globals: the menu pre-selection, the quit flag, the two screens it
/// saves and the zero padding that other dialogues append to stored strings.
struct ShellState {
  char MenuChoice = 0;
  bool QuitRequested = false;
  SavedScreen DosScreen = nullptr;
  SavedScreen WorkScreen = nullptr;
  std::string NulPad;
};

/// The installation's globals that other dialogues read.
struct InstallState {
  /// The install directory: empty until the install flow sets it; then upper-case, with a
  /// drive letter and colon in front and a backslash at the end ("C:\QVR\").
  std::string InstallDir;
};

/// All of the installer's state for one run, grouped by subsystem.
struct App {
  explicit App(Machine& run_machine) : machine(run_machine), screen(run_machine) {}

  Machine& machine;
  Screen screen;
  ShellState shell;
  InstallState install;
  SettingsRecord settings;
};

}  // namespace qvr
