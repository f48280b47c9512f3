#include "formats/settings_record.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

// The state a run starts from: no paths, nothing behind them, and the path table flag on
// (a read or write turns it off while there are no paths).
TEST(SettingsRecordTest, RunStartsWithoutPathsAndTheTableFlagOn) {
  SettingsRecord record;
  const HostSettings& host = record.HostSettings;
  EXPECT_EQ(host.PathCount, 0);
  for (const auto& entry : host.PathTable) EXPECT_EQ(entry.bytes, PString<32>{}.bytes);
  EXPECT_EQ(host.DefaultDownloadPath.bytes, PString<65>{}.bytes);
  EXPECT_EQ(host.DefaultUploadPath.bytes, PString<32>{}.bytes);
  EXPECT_TRUE(PathTableEnabled(host));
  EXPECT_EQ(host.ModemInitString.Text(), "ATE0Q0M0X4V1S7=60S0=0|");
}

}  // namespace
}  // namespace qvr
