/*
 * Checks the programs MakeStandInProgram builds. Read through ReadSettingsBlocks they give the
 * default settings, a write leaves the main program's bytes unchanged, and an optional launcher
 * text at the start neither moves nor changes anything from the search window on.
 */
#include "settings/stand_in.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "settings/settings_blocks.h"
#include "settings/test_files.h"

namespace qvr {
namespace {

class StandInTest : public TempDriveTest {};

// Compares records as the block bytes PutHostBlock or PutDriverBlock would write: the first
// BlockIndex - 1 bytes of the buffer.
Bytes BlockBytes(const SettingsRecord& record, bool host) {
  BlockStore store;
  host ? PutHostBlock(store, record.HostSettings) : PutDriverBlock(store, record.DriverSettings);
  return Bytes(store.BlockBuffer.begin(), store.BlockBuffer.begin() + store.BlockIndex - 1);
}

TEST_F(StandInTest, StandInsCarryTheDefaultsAndSurviveAWrite) {
  Bytes host_file = MakeStandInProgram(StandInKind::kMainProgram);
  Bytes driver_file = MakeStandInProgram(StandInKind::kTransferDriver);
  WriteFile("QVRHST.EXE", host_file);
  WriteFile("QVRFER.COM", driver_file);
  // Fields that the read must replace.
  t.app.settings.HostSettings.BaudRate = 0;
  t.app.settings.DriverSettings.DriverTextFile.SetPadded("OTHER");

  ReadSettingsBlocks(t.app, "");
  SettingsRecord expected;
  // The default record has no paths, so its path table flag is cleared to match what the read
  // gives.
  PathTableEnabled(expected.HostSettings) = false;
  EXPECT_EQ(BlockBytes(t.app.settings, true), BlockBytes(expected, true));
  EXPECT_EQ(BlockBytes(t.app.settings, false), BlockBytes(expected, false));

  t.app.InstallDir = "C:\\QVR\\";
  WriteSettingsBlocks(t.app, "");
  // The host file comes back byte for byte, as its block already held the defaults.
  EXPECT_EQ(ReadFile("QVRHST.EXE"), host_file);  // the defaults come back unchanged
  EXPECT_EQ(ReadFile("QVRFER.COM").size(), driver_file.size());
  ReadSettingsBlocks(t.app, "");
  EXPECT_EQ(t.app.settings.DriverSettings.DriverHomeDir.Text(), "C:\\QVR\\");
}

TEST_F(StandInTest, ALauncherComesFirstAndTheBlockStaysInPlace) {
  const std::string launcher = "#!/bin/sh\nexit 0\n";
  Bytes plain = MakeStandInProgram(StandInKind::kMainProgram);
  // The launcher takes the place of leading bytes without changing the file's length.
  Bytes launched = MakeStandInProgram(StandInKind::kMainProgram, launcher);
  ASSERT_EQ(launched.size(), plain.size());
  EXPECT_EQ(std::string(launched.begin(), launched.begin() + launcher.size()), launcher);
  // From the search window on, the two files are the same bytes.
  EXPECT_TRUE(std::equal(plain.begin() + kHostFile.window_start, plain.end(),
                         launched.begin() + kHostFile.window_start));
}

}  // namespace
}  // namespace qvr
