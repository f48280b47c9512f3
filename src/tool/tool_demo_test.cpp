#include "tool/tool_demo.h"

#include <gtest/gtest.h>

#include "formats/stand_in.h"
#include "tool/command_test.h"
#include "tool/tool.h"
#include "tool/tool_pack.h"

namespace qvr {
namespace {

class DemoTest : public CommandTest {
 protected:
  int RunDemo(const std::string& dir) {
    std::ostringstream out, err;
    int code = Demo({Path(dir)}, Path("kit"), out, err);
    err_ = err.str();
    return code;
  }
};

// A demo package made by an older kit, whose stand-in named that kit's qvrtool, is still the
// demo's own: `make demo` after an update replaces its files.
TEST_F(DemoTest, ReplacesAPackageAnOlderKitMade) {
  const std::string old_launcher = "#!/bin/sh\nexec '/old/kit/qvrtool' stand-in \"$0\" \"$@\"\n";
  std::vector<uint8_t> old = MakeStandInProgram(StandInKind::kMainProgram, old_launcher);
  MakeFile("stage/QVRHST.EXE", std::string(old.begin(), old.end()));
  MakeFile("demo/QVRINST.EXE", "the older installer");
  MakeFile("demo/SUPP/QVR.P", "an older sample");
  ASSERT_EQ(Run(PackCommand, {Path("demo/QUIVER_R.HST"), Path("stage/QVRHST.EXE")}), 0) << err_;
  MakeFile("kit/qvrinst", "the kit's installer");

  EXPECT_EQ(RunDemo("demo"), 0) << err_;
  EXPECT_EQ(Read("demo/QUIVER_R.HST").find("/old/kit"), std::string::npos);
  EXPECT_EQ(Read("demo/QVRINST.EXE"), "the kit's installer");
  EXPECT_EQ(Read("demo/SUPP/QVR.P").size(), 5u * 81);
}

// A master file that is too short for its first member, or names another file first, is not
// a demo package, whatever the rest of it holds.
TEST_F(DemoTest, TellsADemoPackageByItsFirstMember) {
  std::vector<uint8_t> stand_in = MakeStandInProgram(StandInKind::kMainProgram);
  MakeFile("stage/QVRHST.EXE", std::string(stand_in.begin(), stand_in.end()));
  MakeFile("stage/README.TXT", "first");
  std::filesystem::create_directories(Path("other"));
  std::filesystem::create_directories(Path("short"));
  ASSERT_EQ(Run(PackCommand, {Path("other/QUIVER_R.HST"), Path("stage/README.TXT"),
                              Path("stage/QVRHST.EXE")}),
            0);
  ASSERT_EQ(Run(PackCommand, {Path("short/QUIVER_R.HST"), Path("stage/QVRHST.EXE")}), 0);
  std::filesystem::resize_file(Path("short/QUIVER_R.HST"), 1000);
  MakeFile("kit/qvrinst", "the kit's installer");
  for (const char* dir : {"other", "short"}) {
    const std::string before = Read(std::string(dir) + "/QUIVER_R.HST");
    EXPECT_EQ(RunDemo(dir), kToolRefused) << dir;
    EXPECT_EQ(Read(std::string(dir) + "/QUIVER_R.HST"), before) << dir;
  }
}

}  // namespace
}  // namespace qvr
