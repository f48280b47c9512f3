// qvrtool demo as a user runs it: a package the installer and the other tools can read.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "run_program.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// Every entry under `dir` with the bytes of each file, to see that nothing changed.
std::map<std::string, std::string> Tree(const std::string& dir) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    tree[fs::relative(entry.path(), dir).string()] =
        entry.is_regular_file() ? ReadFile(entry.path()) : std::string("(folder)");
  return tree;
}

// The keys of a first installation into C:\QVR that marks no path, so that nothing is
// stored and the installer starts QVRHST.EXE /p and then quits.
constexpr const char* kInstallKeys = "aync:\\qvr{Enter}yqd";

// A PATH with the shell and the usual tools, and qvrtool only when `kit` is given.
std::string PathWith(const std::string& kit = "") {
  return "PATH=" + (kit.empty() ? "" : kit + ":") + "/usr/bin:/bin";
}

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

// A folder where one of the demo's files is someone else's (the user's own package, an old
// installation with its phone directory, a stray installer copy) is refused with one line
// and exit code 2, and nothing in it changes or is added.
TEST(QvrtoolDemoTest, RefusesAFolderWhereADemoFileIsSomeoneElses) {
  struct Case {
    std::vector<std::string> files;  // made with their own name as their bytes
    std::string named;
  } cases[] = {
      {{"QUIVER_R.HST"}, "QUIVER_R.HST"},
      {{"QVRHST.EXE", "SUPP/QVR.P"}, "SUPP/QVR.P"},
      {{"QVRINST.EXE", "NOTES.TXT"}, "QVRINST.EXE"},
      {{"SUPP"}, "SUPP"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const std::string& name : c.files) {
      fs::create_directories(fs::path(dir / ("mine/" + name)).parent_path());
      WriteFile(dir / ("mine/" + name), name);
    }
    auto before = Tree(dir / "mine");
    auto result = RunProgram({"qvrtool", "demo", "mine"}, dir.path);
    EXPECT_EQ(result.exit_code, 2) << c.named;
    EXPECT_EQ(result.err, "qvrtool: mine/" + c.named +
                              ": not the demo's own file; nothing written (give qvrtool demo a "
                              "new folder)\n");
    EXPECT_EQ(Tree(dir / "mine"), before) << c.named;
  }
}

// The user's own master file is refused as well: a package is told by what it holds.
TEST(QvrtoolDemoTest, RefusesAMasterFileThatIsNotADemoPackage) {
  TempDir dir;
  fs::create_directories(dir / "mine");
  WriteFile(dir / "QVRHST.EXE", "MZ the real program");
  ASSERT_EQ(RunProgram({"qvrtool", "pack", "mine/QUIVER_R.HST", "QVRHST.EXE"}, dir.path).exit_code,
            0);
  auto before = Tree(dir / "mine");
  auto result = RunProgram({"qvrtool", "demo", "mine"}, dir.path);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("mine/QUIVER_R.HST: not the demo's own file"), std::string::npos)
      << result.err;
  EXPECT_EQ(Tree(dir / "mine"), before);
}

// `make demo` makes the package each time: over the package it made, with an installation in
// demo/QVR, and the next version in demo/NEW beside it. Files that are not the demo's (a
// folder called QVRDEMO.TMP among them) keep their bytes.
TEST(QvrtoolDemoTest, MakesThePackageAgainBesideAnInstallationAndOtherFiles) {
  TempDir dir;
  fs::create_directories(dir / "demo/QVRDEMO.TMP");
  WriteFile(dir / "demo/QVRDEMO.TMP/KEEP.TXT", "keep");
  WriteFile(dir / "demo/NOTES.TXT", "notes");
  ASSERT_EQ(RunProgram({"qvrtool", "demo", "demo"}, dir.path).exit_code, 0);
  auto installed =
      RunProgram({"qvrinst", "--keys", kInstallKeys, "--run-with", "sh"}, dir / "demo");
  ASSERT_EQ(installed.exit_code, 0) << installed.err;
  auto before = Tree(dir / "demo/QVR");
  auto again = RunProgram({"qvrtool", "demo", "demo"}, dir.path);
  EXPECT_EQ(again.exit_code, 0) << again.err;
  auto next = RunProgram({"qvrtool", "demo", "demo/NEW"}, dir.path);
  EXPECT_EQ(next.exit_code, 0) << next.err;
  EXPECT_EQ(Tree(dir / "demo/QVR"), before);
  EXPECT_EQ(ReadFile(dir / "demo/QVRDEMO.TMP/KEEP.TXT"), "keep");
  EXPECT_EQ(ReadFile(dir / "demo/NOTES.TXT"), "notes");
  EXPECT_TRUE(fs::exists(dir / "demo/NEW/QUIVER_R.HST"));
}

// The stand-in QVRHST.EXE names no folder of the kit: after the kit's build folder has moved
// it runs the qvrtool on PATH, and without one it says what is missing.
TEST(QvrtoolDemoTest, TheStandInRunsTheQvrtoolOnPathAfterTheKitMoved) {
  TempDir dir;
  fs::create_directories(dir / "kit");
  for (const char* program : {"qvrtool", "qvrinst"})
    fs::copy_file(std::string(QVR_BIN_DIR) + "/" + program, dir / ("kit/" + std::string(program)));
  ASSERT_EQ(RunProgram({dir / "kit/qvrtool", "demo", "pkg"}, dir.path).exit_code, 0);
  fs::rename(dir / "kit", dir / "moved");
  EXPECT_EQ(ReadFile(dir / "pkg/QUIVER_R.HST").find(dir.path), std::string::npos);

  auto installed = RunProgram({dir / "moved/qvrinst", "--keys", kInstallKeys, "--run-with", "sh"},
                              dir / "pkg", {PathWith(dir / "moved")});
  EXPECT_EQ(installed.exit_code, 0) << installed.err;
  EXPECT_NE(installed.out.find("QVR HST stand-in"), std::string::npos) << installed.out;
  EXPECT_NE(installed.out.find("Arguments:             /p"), std::string::npos) << installed.out;

  auto alone = RunProgram({"/bin/sh", dir / "pkg/QVR/QVRHST.EXE", "/p"}, dir.path, {PathWith()});
  EXPECT_EQ(alone.exit_code, 127);
  EXPECT_EQ(alone.err,
            "QVRHST.EXE, the demo's stand-in: qvrtool is not on PATH; put the kit's build folder "
            "on PATH\n");
}

// `make demo` when the package cannot be made: make stops with qvrtool's reason and starts
// no installer, neither a stale one in demo/ nor the built one elsewhere. Stand-ins for the
// built programs make this a test of the Makefile alone.
TEST(QvrtoolDemoTest, MakeDemoStopsWhenThePackageCannotBeMade) {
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
