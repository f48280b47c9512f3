/*
 * Finishes a build by asking once whether to save. On a yes it reads the settings blocks, clears
 * their path table and fills it from the marked records of the table file in table order, then
 * sets the default paths, the count and the path-table flag and writes the blocks back.
 * MarkedCount comes in as the marking screen's count and is reset, so that StorePath counts the
 * stored paths up from zero. The table file is closed and deleted whatever the answer.
 */
#include "drivetable/store_paths.h"

#include "drivetable/build_window.h"
#include "drivetable/table_file.h"
#include "screen/screen.h"
#include "settings/settings_blocks.h"

namespace qvr {
namespace {

// The 24-character prompt fills columns 2 to 25, so the cursor waits at column 26 with the rest of
// the line cleared. Only N or n declines; Enter or any other key saves.
bool SaveConfirmed(DriveTableBuilder& builder) {
  Screen& screen = builder.app.screen;
  Console& console = builder.app.machine.console;
  WriteAt(screen, " Save Drive Table (Y/n) ", 2, 24, screen.TitleColor);
  GotoScreen(console, 26, 24);
  console.ClrEol();
  uint8_t key = builder.app.machine.keyboard.ReadKey();
  return key != 'N' && key != 'n';
}

// Each logged line first moves the cursor down a line, which scrolls the window once the cursor is
// on the last row. It then writes on the row it lands on, with the path at column 25 after either
// label.
void LogDefaultPath(DriveTableBuilder& builder, const std::string& label, const std::string& path) {
  if (path.empty()) return;
  Screen& screen = builder.app.screen;
  Console& console = builder.app.machine.console;
  console.WriteLn();
  int row = CursorScreenRow(console);
  WriteAt(screen, label, 2, row, screen.NormalColor);
  WriteAt(screen, path, 25, row, screen.HighColor);
}

// The marked records in table order, at most 120 of them.
void StoreMarkedRecords(DriveTableBuilder& builder) {
  // The records are read one after another from the first, since each read moves on. Once 120
  // paths are stored, further marked records are skipped.
  SeekTableRecord(builder, 1);
  for (int entry = 1; entry <= builder.EntryCount; ++entry) {
    ReadTableRecord(builder);
    if (builder.CurrentRecord.Marked == 1 && builder.MarkedCount < kMaxPaths)
      StorePath(builder, builder.CurrentRecord.Path.Text());
  }
}

void StoreTable(DriveTableBuilder& builder) {
  App& app = builder.app;
  HostSettings& host = app.settings.HostSettings;
  ReadSettingsBlocks(app, "");
  host.PathCount = 0;
  // Every entry is blanked, so slots beyond the new count hold zeros rather than earlier paths.
  for (PString<32>& entry : host.PathTable) entry = PString<32>{};
  // An empty working path keeps what the program file holds.
  if (!builder.UploadWork.empty()) host.DefaultUploadPath.SetPadded(builder.UploadWork);
  if (!builder.DownloadWork.empty()) host.DefaultDownloadPath.SetPadded(builder.DownloadWork);
  StoreMarkedRecords(builder);
  LogDefaultPath(builder, " Storing Upload Path ", host.DefaultUploadPath.Text());
  LogDefaultPath(builder, " Storing Download Path ", host.DefaultDownloadPath.Text());
  CloseDriveTable(builder);
  // The count fits the byte because StoreMarkedRecords stops at 120.
  host.PathCount = static_cast<uint8_t>(builder.MarkedCount);
  PathTableEnabled(host) = builder.MarkedCount > 0;
  WriteSettingsBlocks(app, "");
}

}  // namespace

void StoreMarkedPaths(DriveTableBuilder& builder) {
  if (builder.MarkedCount > 0) {
    // From here on the count is that of the stored paths.
    builder.MarkedCount = 0;
    if (SaveConfirmed(builder)) StoreTable(builder);
  }
  if (builder.TableOpen) CloseDriveTable(builder);
  builder.DriveList.clear();
}

void StorePath(DriveTableBuilder& builder, const std::string& path) {
  Screen& screen = builder.app.screen;
  Console& console = builder.app.machine.console;
  ++builder.MarkedCount;
  builder.app.settings.HostSettings.PathTable[builder.MarkedCount].SetPadded(path);
  console.WriteLn();
  int row = CursorScreenRow(console);
  WriteAt(screen, RightAligned(builder.MarkedCount, 4) + ": ", 2, row, screen.HighColor);
  WriteAt(screen, "Storing ", 8, row, screen.NormalColor);
  WriteAt(screen, path, 16, row, screen.HighColor);
}

}  // namespace qvr
