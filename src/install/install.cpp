#include "install/install.h"

#include "drivetable/drive_table.h"
#include "install/install_error.h"
#include "install/install_questions.h"
#include "install/master_file.h"
#include "install/start_dir.h"
#include "protocols/protocol_writer.h"
#include "settings/settings_blocks.h"

namespace qvr {

namespace {

constexpr int kEndPauseMs = 1000;

std::string WithoutBackslash(const std::string& dir) { return dir.substr(0, dir.size() - 1); }

// Only the last level is made; one that exists already is the normal case when settings
// are carried over, so failures pass.
void MakeInstallDirs(App& app) {
  Dos& dos = app.machine.dos;
  const std::string& dir = app.install.InstallDir;
  if (dir.size() > 3) dos.MakeDir(WithoutBackslash(dir));
  dos.MakeDir(dir + "SUPP");
  dos.MakeDir(dir + "LOGS");
}

bool MasterFilePresent(Dos& dos) {
  FindBuffer found;
  return dos.FindFirst(kMasterFileName, kAttrAny, found) == 0;
}

// Neither its end code nor a failure to start it is looked at: the installation is done.
void RunMainProgram(Dos& dos) {
  int exit_code = 0;
  dos.Exec(kMainProgramName, kSetupArgument, exit_code);
}

// An update is over only once the old settings are in the new program files: until then a
// failure brings the old installation back.
void FinishInstallation(App& app, StagedFiles& staged) {
  if (app.install.TransferMode) {
    WriteSettingsBlocks(app, app.install.InstallDir);
    staged.Finish();
    return;
  }
  staged.Finish();
  BuildDriveTable(app);
  WriteProtocolList(app);
  RunMainProgram(app.machine.dos);
}

// Everything between the saved screen and its restoring; returns early where the
// installation ends without installing.
void InstallSteps(App& app) {
  if (ReadStartDir(app.machine.dos, app.install.StartDir) == 1) {
    ShowInstallError(app, 2, kNoCurrentDir, kGoOn);
    return;
  }
  InstallQuestions(app);
  if (app.install.InstallDir.empty()) return;
  MakeInstallDirs(app);
  if (!MasterFilePresent(app.machine.dos)) {
    ShowInstallError(app, 3, kMasterNotFound, kGoOn);
    return;
  }
  StagedFiles staged(app.machine.dos);
  InstallMembers(app, app.install.StartDir, staged);
  // "C:" alone for a root selects the drive and keeps its directory.
  CheckIo(app.machine.dos.ChangeDir(WithoutBackslash(app.install.InstallDir)));
  FinishInstallation(app, staged);
}

}  // namespace

void InstallPackage(App& app) {
  app.install.InstallDir.clear();
  app.install.TransferMode = false;
  Console& console = app.machine.console;
  const int entry_x = console.WhereX();
  const int entry_y = console.WhereY();
  console.Window(1, 1, TextPage::kCols, TextPage::kRows);
  PushScreen(app.screen, app.shell.WorkScreen);
  InstallSteps(app);
  SetCursor(app.screen, false);
  app.machine.clock.Pause(kEndPauseMs);
  PopScreen(app.screen, app.shell.WorkScreen);
  console.Window(1, 1, TextPage::kCols, TextPage::kRows);
  app.machine.keyboard.DiscardWaiting();
  console.GotoXY(entry_x, entry_y);
}

}  // namespace qvr
