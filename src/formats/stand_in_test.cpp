#include "formats/stand_in.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "formats/settings_layout.h"

namespace qvr {
namespace {

// The block as the installer finds it: behind the first marker in the file's window.
template <class Settings, class Get>
Settings BlockOf(const std::vector<uint8_t>& file, const SettingsFileLayout& layout, Get get) {
  BlockStore store;
  size_t count = std::min<size_t>(kWindowLength, file.size() - layout.window_start);
  std::copy_n(file.begin() + layout.window_start, count, store.BlockBuffer.begin());
  int at = FindMarker(store.BlockBuffer.data(), count);
  EXPECT_GE(at, 0);
  EXPECT_LE(static_cast<size_t>(at + layout.block_length), count);
  store.BlockIndex = at + 1;
  Settings settings;
  get(store, settings);
  return settings;
}

TEST(StandInTest, EachFileCarriesTheDefaultBlockWhereTheInstallerLooks) {
  SettingsRecord defaults;
  auto program = BlockOf<HostSettings>(MakeStandInProgram(StandInKind::kMainProgram), kHostFile,
                                       GetHostBlock);
  EXPECT_EQ(program.ModemInitString.bytes, defaults.HostSettings.ModemInitString.bytes);
  EXPECT_EQ(program.BaudRate, 2400);
  EXPECT_FALSE(PathTableEnabled(program));  // no paths, so the table is off in the file
  auto driver = BlockOf<DriverSettings>(MakeStandInProgram(StandInKind::kTransferDriver),
                                        kDriverFile, GetDriverBlock);
  EXPECT_EQ(driver.DriverLogFile.Text(), "LOGS\\QVRFER.LOG");
}

TEST(StandInTest, ALauncherComesFirstAndTheBlockStaysInPlace) {
  const std::string launcher = "#!/bin/sh\nexit 0\n";
  std::vector<uint8_t> plain = MakeStandInProgram(StandInKind::kMainProgram);
  std::vector<uint8_t> launched = MakeStandInProgram(StandInKind::kMainProgram, launcher);
  ASSERT_EQ(launched.size(), plain.size());
  EXPECT_EQ(std::string(launched.begin(), launched.begin() + launcher.size()), launcher);
  // From the search window on, the two files are the same bytes.
  EXPECT_TRUE(std::equal(plain.begin() + kHostFile.window_start, plain.end(),
                         launched.begin() + kHostFile.window_start));
}

}  // namespace
}  // namespace qvr
