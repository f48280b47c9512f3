#include "drivetable/drive_table.h"

#include "drivetable/build_window.h"
#include "drivetable/drive_scan.h"
#include "drivetable/mark_paths.h"
#include "drivetable/store_paths.h"
#include "drivetable/table_file.h"
#include "screen/screen.h"

namespace qvr {
namespace {

// Deletes the table file however the build ends: also when a fatal error, a run-time error
// or the end of a key script unwinds through it, so that no QVRDRV.TBL is left behind.
struct TableFileGuard {
  DriveTableBuilder& builder;
  ~TableFileGuard() { CloseDriveTable(builder); }
};

void ScanMarkAndStore(DriveTableBuilder& builder) {
  App& app = builder.app;
  WriteAt(app.screen, " From " + builder.DriveList + " \xAF", 42, 1, 0x07);
  builder.DownloadWork = app.settings.HostSettings.DefaultDownloadPath.Text();
  builder.UploadWork = app.settings.HostSettings.DefaultUploadPath.Text();
  OpenDriveTable(builder);
  ScanDrives(builder);
  ReopenDriveTable(builder);
  MarkPaths(builder);
  StoreMarkedPaths(builder);
}

}  // namespace

void BuildDriveTable(App& app) {
  Console& console = app.machine.console;
  SavedScreen build_screen = nullptr;
  PushScreen(app.screen, build_screen);
  DrawBox(app.screen, false, 1, 1, 80, 25, "Building QVR Drive Configuration Table", 0x07);
  OpenBuildWindow(console);
  console.ClrScr();
  {
    // The builder, and with it the directory tree, goes when the build is over.
    DriveTableBuilder builder(app);
    TableFileGuard guard{builder};
    CountDrives(builder);
    if (!builder.DriveList.empty()) ScanMarkAndStore(builder);
  }
  console.Window(1, 1, TextPage::kCols, TextPage::kRows);
  PopScreen(app.screen, build_screen);
}

}  // namespace qvr
