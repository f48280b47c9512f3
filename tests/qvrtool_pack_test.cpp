// qvrtool pack and list as a maker runs them.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"

namespace qvr {
namespace {

// qvrtool pack writes a master file that list reads back. A copy cut short is reported as damaged,
// and a missing input is refused without creating the output.
TEST(QvrtoolPackTest, PackThenListAndTheirExitCodes) {
  TempDir dir;
  WriteFile(dir / "qvrhst.exe", "main program");
  WriteFile(dir / "qvr.p", "phones");
  auto packed = RunProgram({"qvrtool", "pack", "QUIVER_R.HST", "qvrhst.exe", "qvr.p"}, dir.path);
  EXPECT_EQ(packed.exit_code, 0) << packed.err;
  auto listed = RunProgram({"qvrtool", "list", "QUIVER_R.HST"}, dir.path);
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  // The names are listed in upper case. The 12 bytes of "main program" start at 52, and the 6
  // bytes of "phones" start at 64 = 52 + 12.
  EXPECT_NE(listed.out.find(" 1  QVRHST.EXE          12          52  "), std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find(" 2  QVR.P                6          64  "), std::string::npos)
      << listed.out;

  // Cut to 60 bytes, the second member's data, bytes 64 to 70, lies past the end.
  WriteFile(dir / "CUT.HST", ReadFile(dir / "QUIVER_R.HST").substr(0, 60));
  auto damaged = RunProgram({"qvrtool", "list", "CUT.HST"}, dir.path);
  EXPECT_EQ(damaged.exit_code, 1);
  EXPECT_NE(damaged.err.find("data runs past the end"), std::string::npos) << damaged.err;

  auto refused = RunProgram({"qvrtool", "pack", "NEW.HST", "missing.exe"}, dir.path);
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "NEW.HST"));
}

}  // namespace
}  // namespace qvr
