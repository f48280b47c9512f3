// qvrtool demo as a user runs it: a package the installer and the other tools can read.
#include <gtest/gtest.h>

#include "run_program.h"

namespace qvr {
namespace {

TEST(QvrtoolDemoTest, MakesAPackageWithStandInsAndTheInstaller) {
  TempDir dir;
  auto made = RunProgram({"qvrtool", "demo", "pkg"}, dir.path);
  ASSERT_EQ(made.exit_code, 0) << made.err;
  auto listed = RunProgram({"qvrtool", "list", "pkg/QUIVER_R.HST"}, dir.path);
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  for (const char* name : {"QVRHST.EXE", "QVRFER.COM", "QVRHST.DOC"})
    EXPECT_NE(listed.out.find(name), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("1995-06-01"), std::string::npos) << listed.out;
  // The old phone directory beside the package: five entries of 81 bytes.
  EXPECT_EQ(ReadFile(dir / "pkg/SUPP/QVR.P").size(), 5u * 81);
  auto installer = RunProgram({dir / "pkg/QVRINST.EXE", "--version"}, dir / "pkg");
  EXPECT_EQ(installer.exit_code, 0);
  EXPECT_NE(installer.out.find("QVRINST v1.10"), std::string::npos);
  auto again = RunProgram({"qvrtool", "demo", "pkg"}, dir.path);  // over an existing one
  EXPECT_EQ(again.exit_code, 0) << again.err;
}

TEST(QvrtoolDemoTest, WantsExactlyOneDirectory) {
  TempDir dir;
  for (std::vector<std::string> argv : {std::vector<std::string>{"qvrtool", "demo"},
                                        std::vector<std::string>{"qvrtool", "demo", "a", "b"}}) {
    auto result = RunProgram(argv, dir.path);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("usage: qvrtool demo DIR"), std::string::npos);
  }
}

}  // namespace
}  // namespace qvr
