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

/// The installation's globals: what other dialogues read (InstallDir) and what the install
/// dialogue keeps for one installation.
struct InstallState {
  /// The install directory: empty until the install flow sets it; then upper-case, with a
  /// drive letter and colon in front and a backslash at the end ("C:\QVR\").
  std::string InstallDir;
  /// The current drive and directory when the installation began, ending in a backslash:
  /// the default answer of the path prompt and where the package is looked for.
  std::string StartDir;
  /// Set once the settings of an older installation have been read, to be written into
  /// the new program files instead of building a drive table.
  bool TransferMode = false;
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
