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

// A stand-in is told by its head alone, whatever launcher comes first; a file of the other
// kind or a real program is not one.
TEST(StandInTest, IsToldByTheHeadOfItsFile) {
  auto head = [](const std::vector<uint8_t>& file) {
    size_t length = std::min<size_t>(file.size(), kHostFile.window_start);
    return std::string(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
  };
  const std::string long_launcher = "#!/bin/sh\nexec '" + std::string(4000, 'd') + "' \"$0\"\n";
  struct Case {
    std::string head;
    bool stand_in;
  } cases[] = {
      {head(MakeStandInProgram(StandInKind::kMainProgram)), true},
      {head(MakeStandInProgram(StandInKind::kMainProgram, long_launcher)), true},
      {head(MakeStandInProgram(StandInKind::kTransferDriver)), false},
      {"MZ" + std::string(40000, '\0'), false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsStandInProgram(StandInKind::kMainProgram, c.head), c.stand_in)
        << c.head.substr(0, 20);
}

}  // namespace
}  // namespace qvr
