// qvrtool demo as a user runs it: a package the installer and the other tools can read.
#include <gtest/gtest.h>

#include <filesystem>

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

// `make demo` when the package cannot be made: make stops with qvrtool's reason and starts
// no installer, neither a stale one in demo/ nor the built one elsewhere. Stand-ins for the
// built programs make this a test of the Makefile alone.
TEST(QvrtoolDemoTest, MakeDemoStopsWhenThePackageCannotBeMade) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::copy_file(std::string(QVR_SOURCE_DIR) + "/Makefile", dir / "Makefile");
  fs::create_directories(dir / "fake");
  fs::create_directories(dir / "demo");
  const std::string started = "#!/bin/sh\necho started >> '" + dir / "STARTED" + "'\n";
  WriteFile(dir / "fake/qvrtool", "#!/bin/sh\necho 'qvrtool: demo: cannot create: Permission denied' >&2\nexit 1\n");
  WriteFile(dir / "fake/qvrinst", started);
  WriteFile(dir / "demo/QVRINST.EXE", started);
  for (const char* program : {"fake/qvrtool", "fake/qvrinst", "demo/QVRINST.EXE"})
    fs::permissions(dir / program, fs::perms::owner_all);
  // -o build: the stand-ins are the build; nothing is compiled.
  auto result = RunProgram({"/bin/sh", "-c", "exec make -o build demo BUILD=fake"}, dir.path);
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.err.find("qvrtool: demo: cannot create: Permission denied"), std::string::npos)
      << result.err;
  EXPECT_FALSE(fs::exists(dir / "STARTED"));
}

}  // namespace
}  // namespace qvr
